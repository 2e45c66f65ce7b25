#pragma once
// Engine-internal: world-space shapes and the exact tests the physics world runs on them.
#include <cstdint>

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
Aabb ComputeAabb(const WorldShape& s);
void Translate(WorldShape& s, Vector3 delta);

// Touching counts as overlapping.
bool Overlap(const WorldShape& a, const WorldShape& b);

struct CastHit {
  float distance;
  Vector3 point;
  Vector3 normal;
};

// Sweeps a sphere of `radius` (0 for a ray) from `origin` along unit `dir` up to `maxDistance`.
// False when nothing is touched in range or when the sphere starts touching the shape.
bool Cast(const WorldShape& shape, Vector3 origin, Vector3 dir, float radius, float maxDistance, CastHit& hit);

// Ray (unit dir) against an axis-aligned box grown by `inflate`: the entry distance (0 when
// starting inside) and optionally the exit distance, capped at maxDistance. False when missed
// within maxDistance.
struct RayInverse {
  RayInverse() = default;
  explicit RayInverse(Vector3 dir);
  float inverse[3] = {};
  bool parallel[3] = {};
};
bool RayAabb(const Aabb& box, Vector3 origin, const RayInverse& ray, float inflate, float maxDistance, float& tEnter,
             float* tExit = nullptr);

}  // namespace engine::detail
