/*
 * Answers box queries and grows boxes using corners derived from the stored centre and extents.
 * Encapsulating merges corners component by component and converts back through SetMinMax, while
 * SqrDistance builds on ClosestPoint.
 */
#include "engine/math/Bounds.h"

#include <cmath>
#include <utility>

#include "engine/math/Mathf.h"

namespace engine {

bool Bounds::Contains(Vector3 p) const {
  const Vector3 lo = min();
  const Vector3 hi = max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& other) const {
  const Vector3 lo = min(), hi = max();
  const Vector3 olo = other.min(), ohi = other.max();
  // Boxes overlap only when their intervals overlap on all three axes; sharing just a face, edge
  // or corner counts.
  return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z &&
         hi.z >= olo.z;
}

void Bounds::Encapsulate(Vector3 point) {
  SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
  SetMinMax(Vector3::Min(min(), other.min()), Vector3::Max(max(), other.max()));
}

// An amount of 2 adds 1 to each extent, so every edge becomes 2 longer and the centre stays put.
void Bounds::Expand(float amount) { extents += Vector3::one() * (amount * 0.5f); }

void Bounds::Expand(Vector3 amount) { extents += amount * 0.5f; }

Vector3 Bounds::ClosestPoint(Vector3 p) const {
  const Vector3 lo = min(), hi = max();
  return {Mathf::Clamp(p.x, lo.x, hi.x), Mathf::Clamp(p.y, lo.y, hi.y),
          Mathf::Clamp(p.z, lo.z, hi.z)};
}

float Bounds::SqrDistance(Vector3 p) const { return (ClosestPoint(p) - p).sqrMagnitude(); }

bool Bounds::IntersectRay(Vector3 origin, Vector3 direction, float& distance) const {
  // Unit length makes the slab parameters below world-unit distances.
  const Vector3 dir = direction.normalized();
  if (dir == Vector3::zero()) return false;
  const Vector3 lo = min(), hi = max();
  // Slab test: intersect the ray's parameter interval with each axis's [lo, hi].
  float tEnter = 0.0f;
  // The interval starts at 0 rather than minus infinity, so a box behind the origin misses and an
  // origin inside yields distance 0.
  float tExit = Mathf::Infinity;
  for (int axis = 0; axis < 3; ++axis) {
    const float o = origin[axis];
    const float d = dir[axis];
    // Handled apart because an origin exactly on a face would otherwise compute 0 / 0.
    if (d == 0.0f) {
      // Parallel to this slab: either always inside it or never.
      if (o < lo[axis] || o > hi[axis]) return false;
      continue;
    }
    float t0 = (lo[axis] - o) / d;
    float t1 = (hi[axis] - o) / d;
    // A negative direction meets the hi face first: from 5 along -1 towards [-1, 1], t0 = 6 and t1
    // = 4 are swapped to enter at 4.
    if (t0 > t1) std::swap(t0, t1);
    tEnter = Mathf::Max(tEnter, t0);
    tExit = Mathf::Min(tExit, t1);
    if (tEnter > tExit) return false;
  }
  // Written only on a hit; a miss leaves the caller's value untouched.
  distance = tEnter;
  return true;
}

}  // namespace engine
