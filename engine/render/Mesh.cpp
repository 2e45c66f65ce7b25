/*
 * Turns a shape description into an indexed triangle mesh with normals and bounds. BuildMesh first
 * normalises the request through Canonical, then one generator appends vertices and indices to a
 * Builder. Box, sphere, cylinder, cone and capsule are built at unit scale and stretched
 * afterwards, while plane, rounded box and torus are built at their final size. Winding is
 * corrected and bounds are measured last, since both depend on the final positions.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::render {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Collects the mesh while a generator runs. Vertices are only appended, so an index stays valid
// once handed out, and a generator can work out later indices from the first one.
struct Builder {
  MeshData mesh;

  // Normalises the normal, so callers may pass any non-zero direction. Indices are 16 bits wide;
  // the largest build, a capsule at 128 segments, has 66 * 129 = 8514 vertices and fits.
  uint16_t Vertex(Vector3 p, Vector3 n) {
    mesh.vertices.push_back({p, n.normalized()});
    return static_cast<uint16_t>(mesh.vertices.size() - 1);
  }
  // Corners in order around the quad; the winding is fixed up afterwards.
  void Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  void Triangle(uint16_t a, uint16_t b, uint16_t c) { mesh.indices.insert(mesh.indices.end(), {a, b, c}); }
  // A grid of (rows + 1) x (cols + 1) vertices already added from `first`, row-major.
  void Grid(uint16_t first, int rows, int cols) {
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < cols; ++c) {
        // Each row holds cols + 1 vertices, so with cols = 4 the vertex at row 2, column 3 is
        // first + 13.
        const auto at = [&](int rr, int cc) { return static_cast<uint16_t>(first + rr * (cols + 1) + cc); };
        Quad(at(r, c), at(r, c + 1), at(r + 1, c + 1), at(r + 1, c));
      }
    }
  }
};

// Generators build in whatever order is convenient; this makes every triangle face the way its
// vertex normals point, so the GPU can cull back faces with one fixed winding.
void OrientTriangles(MeshData& mesh) {
  // The face direction from the cross product is compared with the sum of the three vertex
  // normals, and swapping two indices reverses the winding. BuildPlane's first triangle runs along
  // x and then z, whose cross product points down against an up normal, so it is swapped.
  // Triangles without area give zero and stay as they are.
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const MeshVertex& a = mesh.vertices[mesh.indices[i]];
    const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
    const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
    const Vector3 face = Vector3::Cross(b.position - a.position, c.position - a.position);
    if (Vector3::Dot(face, a.normal + b.normal + c.normal) < 0.0f) {
      std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
    }
  }
}

// Stretches a unit-size build to `size`; normals follow the inverse scale.
void Stretch(MeshData& mesh, Vector3 size) {
  // Keeps the division below finite when a size is zero. The positions still use the real size, so
  // a zero height flattens the mesh while the normals turn towards up or down.
  const Vector3 safe{std::max(size.x, 1e-6f), std::max(size.y, 1e-6f), std::max(size.z, 1e-6f)};
  for (MeshVertex& v : mesh.vertices) {
    v.position = Vector3::Scale(v.position, size);
    v.normal = (v.normal / safe).normalized();
  }
}

// Builds 24 vertices rather than 8, because each corner needs a separate normal for each of the
// three faces meeting there. Opposite faces share the same two axes and so come out with opposite
// windings, which OrientTriangles settles later.
void BuildBox(Builder& b) {
  // Each face: its normal and two in-plane axes.
  const Vector3 faces[6][3] = {
      {Vector3::right(), Vector3::up(), Vector3::forward()}, {Vector3::left(), Vector3::up(), Vector3::forward()},
      {Vector3::up(), Vector3::right(), Vector3::forward()}, {Vector3::down(), Vector3::right(), Vector3::forward()},
      {Vector3::forward(), Vector3::right(), Vector3::up()}, {Vector3::back(), Vector3::right(), Vector3::up()},
  };
  for (const auto& f : faces) {
    const Vector3 c = f[0] * 0.5f;
    const uint16_t first = b.Vertex(c - f[1] * 0.5f - f[2] * 0.5f, f[0]);
    b.Vertex(c + f[1] * 0.5f - f[2] * 0.5f, f[0]);
    b.Vertex(c + f[1] * 0.5f + f[2] * 0.5f, f[0]);
    b.Vertex(c - f[1] * 0.5f + f[2] * 0.5f, f[0]);
    b.Quad(first, first + 1, first + 2, first + 3);
  }
}

void BuildPlane(Builder& b, Vector3 size) {
  const float x = size.x * 0.5f;
  const float z = size.z * 0.5f;
  const uint16_t first = b.Vertex({-x, 0, -z}, Vector3::up());
  b.Vertex({x, 0, -z}, Vector3::up());
  b.Vertex({x, 0, z}, Vector3::up());
  b.Vertex({-x, 0, z}, Vector3::up());
  b.Quad(first, first + 1, first + 2, first + 3);
}

// Unit diameter sphere (radius 0.5).
void BuildSphere(Builder& b, int segments) {
  // Half as many rings as segments keeps the angular steps equal, as theta covers a full turn and
  // phi half of one. With 24 segments there are 12 rings and 13 * 25 = 325 vertices.
  const int rings = std::max(2, segments / 2);
  const uint16_t first = static_cast<uint16_t>(b.mesh.vertices.size());
  for (int r = 0; r <= rings; ++r) {
    const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);  // 0 at the bottom
    // Runs to segments inclusive: the last column repeats the first position, so Grid can close
    // the surface without wrapping its indices.
    for (int s = 0; s <= segments; ++s) {
      const float theta = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const Vector3 n{std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta)};
      b.Vertex(n * 0.5f, n);
    }
  }
  b.Grid(first, rings, segments);
}

// Unit diameter, unit height, centred; `topRadius` 0 makes a cone.
void BuildCylinder(Builder& b, int segments, float topRadius) {
  // The side is a two-row grid, and the caps follow as fans with vertices of their own, since
  // their normals point straight down or up. A topRadius of 0.5 gives slope 0 and level side
  // normals; a cone gives slope 0.5.
  const float bottomRadius = 0.5f;
  // Side normals lean outwards by the slope (bottomRadius - topRadius) over the unit height.
  const float slope = bottomRadius - topRadius;
  const uint16_t side = static_cast<uint16_t>(b.mesh.vertices.size());
  for (int row = 0; row <= 1; ++row) {
    const float radius = row == 0 ? bottomRadius : topRadius;
    const float y = row == 0 ? -0.5f : 0.5f;
    for (int s = 0; s <= segments; ++s) {
      // A cone's apex gets one vertex per segment, at the middle of the segment, so its normals
      // still point around the side.
      const float at = (row == 1 && topRadius == 0.0f) ? static_cast<float>(s) + 0.5f : static_cast<float>(s);
      const float theta = 2.0f * kPi * at / static_cast<float>(segments);
      const Vector3 n{std::cos(theta), slope, std::sin(theta)};
      b.Vertex({radius * std::cos(theta), y, radius * std::sin(theta)}, n);
    }
  }
  b.Grid(side, 1, segments);
  for (int cap = 0; cap <= 1; ++cap) {
    const float radius = cap == 0 ? bottomRadius : topRadius;
    // A cone has no top cap; a fan of radius zero would only add triangles without area.
    if (radius == 0.0f) continue;
    const float y = cap == 0 ? -0.5f : 0.5f;
    const Vector3 n = cap == 0 ? Vector3::down() : Vector3::up();
    const uint16_t centre = b.Vertex({0, y, 0}, n);
    for (int s = 0; s <= segments; ++s) {
      const float theta = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      b.Vertex({radius * std::cos(theta), y, radius * std::sin(theta)}, n);
    }
    for (int s = 0; s < segments; ++s) {
      // The rim starts right after the centre vertex, so segment s spans centre + 1 + s and centre
      // + 2 + s. The repeated last rim vertex closes the fan.
      b.Triangle(centre, static_cast<uint16_t>(centre + 1 + s), static_cast<uint16_t>(centre + 2 + s));
    }
  }
}

// Diameter 1, total height `height` (>= 1).
void BuildCapsule(Builder& b, int segments, float height) {
  const int half = std::max(2, segments / 4);  // rings per hemisphere
  // Each hemisphere has radius 0.5, so the two together use up 1 of the height and the rest is
  // split evenly. A height of 4 moves them 1.5 down and 1.5 up.
  const float straight = (height - 1.0f) * 0.5f;
  const uint16_t first = static_cast<uint16_t>(b.mesh.vertices.size());
  // Rows from the bottom pole to the top pole; the two equator rows bound the straight part.
  int rows = 0;
  for (int h = 0; h <= 1; ++h) {
    for (int r = 0; r <= half; ++r) {
      // The lower half sweeps phi from 0 to a quarter turn and the upper half carries on from
      // there to a half turn. Both include the equator, so the grid quads between those two rows
      // form the straight wall.
      const float phi = (kPi * 0.5f) * static_cast<float>(h == 0 ? r : r + half) / static_cast<float>(half);
      const float yOffset = h == 0 ? -straight : straight;
      for (int s = 0; s <= segments; ++s) {
        const float theta = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        const Vector3 n{std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta)};
        b.Vertex(n * 0.5f + Vector3{0, yOffset, 0}, n);
      }
      ++rows;
    }
  }
  // A grid counts the gaps between vertex rows, hence one fewer than the rows added.
  b.Grid(first, rows - 1, segments);
}

void BuildRoundedBox(Builder& b, Vector3 size, float radius, int segments) {
  const Vector3 e = size * 0.5f;
  // A radius beyond the smallest half extent would turn the inner box inside out, so it is capped
  // there.
  const float r = std::clamp(radius, 0.0f, std::min({e.x, e.y, e.z}));
  const Vector3 inner = e - Vector3::one() * r;
  const int n = std::max(1, segments / 12);  // steps per quarter arc: small radii need few
  // Sample positions along one axis: the arc at each end, the flat part between.
  auto samples = [&](float in) {
    std::vector<float> out;
    // With in = 0.4, r = 0.1 and n = 2 the samples are -0.5, -0.471, -0.4, 0.4, 0.471 and 0.5.
    // They are densest where the surface bends, and the flat middle is a single step.
    for (int k = 0; k <= n; ++k) out.push_back(-in - r * std::cos(0.5f * kPi * static_cast<float>(k) / static_cast<float>(n)));
    for (int k = 0; k <= n; ++k) out.push_back(in + r * std::sin(0.5f * kPi * static_cast<float>(k) / static_cast<float>(n)));
    return out;
  };
  const std::vector<float> axes[3] = {samples(inner.x), samples(inner.y), samples(inner.z)};
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3;
    const int v = (axis + 2) % 3;
    for (int sign = -1; sign <= 1; sign += 2) {
      const uint16_t first = static_cast<uint16_t>(b.mesh.vertices.size());
      for (float sv : axes[v]) {
        for (float su : axes[u]) {
          Vector3 p;
          p[axis] = static_cast<float>(sign) * e[axis];
          p[u] = su;
          p[v] = sv;
          // Moves a point of the sharp box onto the rounded one: clamp it to the inner box, then
          // step out by r along the remaining direction. For a unit cube with radius 0.1, the edge
          // point (0.5, 0.5, 0) clamps to (0.4, 0.4, 0) and lands at about (0.471, 0.471, 0).
          // Neighbouring faces get the same result along a shared edge, so they meet without a
          // gap.
          const Vector3 core = Vector3::Min(Vector3::Max(p, -inner), inner);
          Vector3 dir = p - core;
          // With a radius of zero the point lies on the inner box and leaves no direction to
          // normalise, so the face's own normal is used.
          if (dir.sqrMagnitude() < 1e-12f) {
            dir = Vector3::zero();
            dir[axis] = static_cast<float>(sign);
          }
          dir = dir.normalized();
          b.Vertex(core + dir * r, dir);
        }
      }
      // One count serves both directions because samples returns 2 * (n + 1) values for every
      // axis.
      const int count = static_cast<int>(axes[u].size()) - 1;
      b.Grid(first, count, count);
    }
  }
}

void BuildTorus(Builder& b, float outerDiameter, float tube, int segments) {
  // Distance from the centre to the middle of the tube. A diameter of 1 with a tube radius of 0.1
  // gives 0.4, so the outside ends at 0.5; a tube too thick for the diameter stops at 0.
  const float major = std::max(0.0f, outerDiameter * 0.5f - tube);
  const int around = std::max(3, segments / 2);
  const uint16_t first = static_cast<uint16_t>(b.mesh.vertices.size());
  for (int s = 0; s <= segments; ++s) {
    const float theta = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
    const Vector3 radial{std::cos(theta), 0, std::sin(theta)};
    for (int t = 0; t <= around; ++t) {
      const float phi = 2.0f * kPi * static_cast<float>(t) / static_cast<float>(around);
      const Vector3 n = radial * std::cos(phi) + Vector3::up() * std::sin(phi);
      b.Vertex(radial * major + n * tube, n);
    }
  }
  b.Grid(first, segments, around);
}

}  // namespace

// Sets the fields a shape's generator ignores to fixed values, so requests that differ only in
// those become equal. A box drops radius and segments, a plane also its height, and a torus keeps
// only size.x of its size. A rounded box uses every field, so only its segment count is clamped.
MeshShape MeshShape::Canonical() const {
  MeshShape c = *this;
  c.segments = std::clamp(segments, 3, 128);
  switch (type) {
    case PrimitiveType::Box:
      c.radius = 0.1f;
      c.segments = 24;
      break;
    case PrimitiveType::Plane:
      c.radius = 0.1f;
      c.segments = 24;
      c.size.y = 1.0f;
      break;
    case PrimitiveType::RoundedBox:
      break;
    case PrimitiveType::Torus:
      c.size.y = 1.0f;
      c.size.z = 1.0f;
      break;
    case PrimitiveType::Cylinder:
    case PrimitiveType::Sphere:
    case PrimitiveType::Capsule:
    case PrimitiveType::Cone:
      c.radius = 0.1f;
      break;
  }
  return c;
}

MeshData BuildMesh(const MeshShape& requested) {
  const MeshShape shape = requested.Canonical();
  Builder b;
  switch (shape.type) {
    case PrimitiveType::Box:
      BuildBox(b);
      Stretch(b.mesh, shape.size);
      break;
    case PrimitiveType::Plane:
      BuildPlane(b, shape.size);
      break;
    case PrimitiveType::Sphere:
      BuildSphere(b, shape.segments);
      Stretch(b.mesh, shape.size);
      break;
    case PrimitiveType::Cylinder:
      BuildCylinder(b, shape.segments, 0.5f);
      Stretch(b.mesh, shape.size);
      break;
    case PrimitiveType::Cone:
      BuildCylinder(b, shape.segments, 0.0f);
      Stretch(b.mesh, shape.size);
      break;
    case PrimitiveType::Capsule: {
      const float diameter = std::max(shape.size.x, 1e-6f);
      // The capsule is built with diameter 1 and scaled by the real one, so the height is passed
      // as a ratio. Size (0.5, 2, 0.5) gives 4, which the stretch brings back to 2. A ratio below
      // 1 is raised to 1, so the capsule is never shorter than its x diameter.
      BuildCapsule(b, shape.segments, std::max(1.0f, shape.size.y / diameter));
      Stretch(b.mesh, {diameter, diameter, shape.size.z});
      break;
    }
    case PrimitiveType::RoundedBox:
      BuildRoundedBox(b, shape.size, shape.radius, shape.segments);
      break;
    case PrimitiveType::Torus:
      BuildTorus(b, shape.size.x, shape.radius, shape.segments);
      break;
  }
  OrientTriangles(b.mesh);
  // The first vertex seeds both corners, so an empty mesh has to keep its default bounds.
  if (!b.mesh.vertices.empty()) {
    Vector3 lo = b.mesh.vertices[0].position;
    Vector3 hi = lo;
    for (const MeshVertex& v : b.mesh.vertices) {
      lo = Vector3::Min(lo, v.position);
      hi = Vector3::Max(hi, v.position);
    }
    b.mesh.bounds.SetMinMax(lo, hi);
  }
  // A member of a local object is not moved implicitly on return, so without std::move both
  // vectors would be copied.
  return std::move(b.mesh);
}

}  // namespace engine::render
