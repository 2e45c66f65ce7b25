#pragma once
// Engine-internal: world-space shapes and the exact tests the physics world runs on them.
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine::detail {

struct Aabb {
  Vector3 min;
  Vector3 max;
  // Without short-circuits: the six comparisons are cheaper than the branches between them.
  bool Overlaps(const Aabb& o) const {
    return static_cast<bool>((min.x <= o.max.x) & (max.x >= o.min.x) & (min.y <= o.max.y) & (max.y >= o.min.y) &
                             (min.z <= o.max.z) & (max.z >= o.min.z));
  }
};

enum class ShapeKind : uint8_t { Box, Sphere, Capsule };

// Box: centre, unit axes and half extents. Sphere: centre and radius. Capsule: the segment
// centre ± axis[0] * halfSegment, swept by radius.
struct WorldShape {
  ShapeKind kind = ShapeKind::Box;
  bool aligned = true;  // axes are the world axes: the common unrotated box takes the short paths
  Vector3 center;
  Vector3 axis[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
  Vector3 half;
  float radius = 0.0f;
  float halfSegment = 0.0f;
};

// Shape parameters in local units, as colliders store them.
struct LocalShape {
  ShapeKind kind;
  Vector3 center;
  Vector3 size;
  float radius;
  float height;
  int direction;
};

WorldShape MakeWorldShape(const LocalShape& local, const Matrix4x4& localToWorld, const Quaternion& worldRotation);
// Half the size of the shape's box: the box is centre ± extent.
Vector3 ComputeExtent(const WorldShape& s);
inline Aabb ComputeAabb(const WorldShape& s) {
  const Vector3 e = ComputeExtent(s);
  return {s.center - e, s.center + e};
}

// Touching counts as overlapping. Two unrotated boxes, the track's common case, are tested
// inline; everything else out of line.
bool OverlapAny(const WorldShape& a, const WorldShape& b);
inline bool Overlap(const WorldShape& a, const WorldShape& b) {
  if (a.kind == ShapeKind::Box && b.kind == ShapeKind::Box && a.aligned && b.aligned) {
    const Vector3 t = b.center - a.center;
    return std::fabs(t.x) <= a.half.x + b.half.x && std::fabs(t.y) <= a.half.y + b.half.y &&
           std::fabs(t.z) <= a.half.z + b.half.z;
  }
  return OverlapAny(a, b);
}

struct CastHit {
  float distance;
  Vector3 point;
  Vector3 normal;
};

// Sweeps a sphere of `radius` (0 for a ray) from `origin` along unit `dir` up to `maxDistance`.
// False when nothing is touched in range or when the sphere starts touching the shape.
// The vectors come by reference: read from where the caller keeps them, rather than passed in
// registers and stored again on the way in, they reach the tests sooner.
bool Cast(const WorldShape& shape, const Vector3& origin, const Vector3& dir, float radius, float maxDistance,
          CastHit& hit);

// 1 / v. Casts mostly run along the world axes, whose components are 0 or ±1: those are their
// own reciprocals and skip the division, which costs more than all the tests around it.
inline float Reciprocal(float v) { return v == 1.0f || v == -1.0f ? v : 1.0f / v; }

// Ray (unit dir) against an axis-aligned box grown by `inflate`: the entry distance (0 when
// starting inside) and optionally the exit distance, capped at maxDistance. False when missed
// within maxDistance.
struct RayInverse {
  RayInverse() = default;
  explicit RayInverse(Vector3 dir) {
    // A component this small is treated as zero: the ray runs inside that slab or misses it.
    constexpr float kTiny = 1e-12f;
    parallel[0] = std::fabs(dir.x) <= kTiny;
    parallel[1] = std::fabs(dir.y) <= kTiny;
    parallel[2] = std::fabs(dir.z) <= kTiny;
    inverse[0] = parallel[0] ? 0.0f : Reciprocal(dir.x);
    inverse[1] = parallel[1] ? 0.0f : Reciprocal(dir.y);
    inverse[2] = parallel[2] ? 0.0f : Reciprocal(dir.z);
  }
  float inverse[3] = {};
  bool parallel[3] = {};
};

// Ray (unit dir) against an axis-aligned box grown by `inflate`: the entry distance (0 when
// starting inside) and optionally the exit distance, capped at maxDistance. False when missed
// within maxDistance.
inline bool RayAabb(const Aabb& box, Vector3 origin, const RayInverse& ray, float inflate, float maxDistance,
                    float& tEnter, float* tExit = nullptr) {
  float t0 = 0.0f;
  float t1 = maxDistance;
  auto slab = [&](float o, float lo, float hi, float inv, bool parallel) {
    lo -= inflate;
    hi += inflate;
    if (parallel) return o >= lo && o <= hi;
    float a = (lo - o) * inv;
    float b = (hi - o) * inv;
    if (a > b) std::swap(a, b);
    t0 = a > t0 ? a : t0;
    t1 = b < t1 ? b : t1;
    return t0 <= t1;
  };
  if (!slab(origin.x, box.min.x, box.max.x, ray.inverse[0], ray.parallel[0]) ||
      !slab(origin.y, box.min.y, box.max.y, ray.inverse[1], ray.parallel[1]) ||
      !slab(origin.z, box.min.z, box.max.z, ray.inverse[2], ray.parallel[2])) {
    return false;
  }
  tEnter = t0;
  if (tExit != nullptr) *tExit = t1;
  return true;
}

}  // namespace engine::detail
