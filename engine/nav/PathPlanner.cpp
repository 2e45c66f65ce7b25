/*
 * Finds the shortest route for a point among boxes grown by the walker's radius, which stands in
 * for a walker of that size. FindPath first pushes start and goal out of the boxes, then gathers
 * them and the exposed box corners as graph nodes, and runs Dijkstra with SegmentCrosses deciding
 * which pairs see each other. Heights play no part in the search and are put back when the path is
 * built.
 */
#include "engine/nav/PathPlanner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

namespace engine::nav {
namespace {

struct Box2 {
  float minX, minZ, maxX, maxZ;
  // The margin eps makes points on an edge count as outside, so box corners and pushed-out points
  // stay usable.
  bool ContainsStrictly(float x, float z, float eps) const {
    return x > minX + eps && x < maxX - eps && z > minZ + eps && z < maxZ - eps;
  }
};

constexpr float kEps = 1e-4f;

// Whether the segment a-b passes through the inside of the box (touching its edges or running
// along them is allowed: paths go around corners).
bool SegmentCrosses(const Box2& box, float ax, float az, float bx, float bz) {
  const Box2 inner{box.minX + kEps, box.minZ + kEps, box.maxX - kEps, box.maxZ - kEps};
  // A box no thicker than twice kEps vanishes when shrunk and blocks nothing.
  if (inner.minX >= inner.maxX || inner.minZ >= inner.maxZ) return false;
  // Slab clipping of the segment against the shrunk box.
  float t0 = 0.0f, t1 = 1.0f;
  const float d[2] = {bx - ax, bz - az};
  const float p[2] = {ax, az};
  const float lo[2] = {inner.minX, inner.minZ};
  const float hi[2] = {inner.maxX, inner.maxZ};
  for (int axis = 0; axis < 2; ++axis) {
    if (std::fabs(d[axis]) < 1e-12f) {
      // Without movement along this axis the segment is either outside the slab for its whole
      // length or not limited by it.
      if (p[axis] <= lo[axis] || p[axis] >= hi[axis]) return false;
      continue;
    }
    float ta = (lo[axis] - p[axis]) / d[axis];
    float tb = (hi[axis] - p[axis]) / d[axis];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    // For a box from 1 to 3 on both axes, the segment (0, 2) to (4, 2) is inside for t of about
    // 0.25 to 0.75 and crosses; an empty interval means a miss.
    if (t0 >= t1) return false;
  }
  return true;
}

// The nearest point on the box's edge to a point inside it.
void PushOut(const Box2& box, float& x, float& z) {
  const float left = x - box.minX, right = box.maxX - x, near = z - box.minZ, far = box.maxZ - z;
  const float best = std::min({left, right, near, far});
  // Exact comparison works because best is a copy of one of the four distances; ties go to the
  // first match.
  if (best == left) {
    x = box.minX;
  } else if (best == right) {
    x = box.maxX;
  } else if (best == near) {
    z = box.minZ;
  } else {
    z = box.maxZ;
  }
}

}  // namespace

std::optional<std::vector<Vector3>> FindPath(const PathQuery& query, const std::vector<Bounds>& obstacles) {
  std::vector<Box2> boxes;
  boxes.reserve(obstacles.size());
  for (const Bounds& b : obstacles) {
    // A box centred at x = 5 with extent 1 and radius 0.5 spans 3.5 to 6.5.
    boxes.push_back(Box2{b.center.x - b.extents.x - query.radius, b.center.z - b.extents.z - query.radius,
                         b.center.x + b.extents.x + query.radius, b.center.z + b.extents.z + query.radius});
  }
  float sx = query.start.x, sz = query.start.z;
  float gx = query.goal.x, gz = query.goal.z;
  std::vector<Vector3> prefix{query.start};
  // Out of any box the start stands in (an agent placed against a counter), by the shortest way.
  for (int pass = 0; pass < 4; ++pass) {
    // Leaving one box can end inside a neighbour, so the boxes are scanned again, up to four
    // passes.
    bool moved = false;
    for (const Box2& box : boxes) {
      if (box.ContainsStrictly(sx, sz, kEps)) {
        PushOut(box, sx, sz);
        moved = true;
      }
    }
    if (!moved) break;
  }
  if (sx != query.start.x || sz != query.start.z) prefix.push_back({sx, query.start.y, sz});
  for (int pass = 0; pass < 4; ++pass) {
    bool moved = false;
    for (const Box2& box : boxes) {
      if (box.ContainsStrictly(gx, gz, kEps)) {
        PushOut(box, gx, gz);
        moved = true;
      }
    }
    if (!moved) break;
  }
  const Vector3 goal{gx, query.goal.y, gz};

  // Nodes: start, goal, then every grown corner that lies inside no other grown box.
  struct Node {
    float x, z;
  };
  // Indices 0 and 1 stay fixed as start and goal; the search below relies on them.
  std::vector<Node> nodes{{sx, sz}, {gx, gz}};
  for (const Box2& box : boxes) {
    const Node corners[4] = {{box.minX, box.minZ}, {box.maxX, box.minZ}, {box.maxX, box.maxZ}, {box.minX, box.maxZ}};
    for (const Node& c : corners) {
      const bool buried =
          std::any_of(boxes.begin(), boxes.end(), [&](const Box2& other) { return other.ContainsStrictly(c.x, c.z, kEps); });
      if (!buried) nodes.push_back(c);
    }
  }
  const auto visible = [&](const Node& a, const Node& b) {
    return std::none_of(boxes.begin(), boxes.end(), [&](const Box2& box) { return SegmentCrosses(box, a.x, a.z, b.x, b.z); });
  };

  // Dijkstra over the visibility graph (A* gains little at this size).
  const size_t n = nodes.size();
  std::vector<float> dist(n, std::numeric_limits<float>::infinity());
  std::vector<size_t> previous(n, n);
  std::vector<bool> done(n, false);
  using Item = std::pair<float, size_t>;
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
  dist[0] = 0.0f;
  open.push({0.0f, 0});
  while (!open.empty()) {
    const auto [d, u] = open.top();
    open.pop();
    // A node is pushed again whenever a shorter way to it is found; the outdated entries are
    // skipped here.
    if (done[u]) continue;
    done[u] = true;
    if (u == 1) break;
    for (size_t v = 0; v < n; ++v) {
      if (done[v] || v == u) continue;
      const float step = std::hypot(nodes[v].x - nodes[u].x, nodes[v].z - nodes[u].z);
      // The cheap length test goes first, since visible scans the boxes.
      if (d + step >= dist[v]) continue;
      if (!visible(nodes[u], nodes[v])) continue;
      dist[v] = d + step;
      previous[v] = u;
      open.push({dist[v], v});
    }
  }
  if (!done[1]) return std::nullopt;
  std::vector<size_t> chain;
  // The walk back stops before node 0, whose position prefix already holds.
  for (size_t at = 1; at != 0; at = previous[at]) chain.push_back(at);
  std::reverse(chain.begin(), chain.end());
  std::vector<Vector3> path = prefix;
  // The last chain entry is the goal, left out here and added below at its own height.
  for (size_t i = 0; i + 1 < chain.size(); ++i) path.push_back({nodes[chain[i]].x, query.start.y, nodes[chain[i]].z});
  path.push_back(goal);
  return path;
}

}  // namespace engine::nav
