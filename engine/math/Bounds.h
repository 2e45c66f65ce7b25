#pragma once
// An axis-aligned box in world units, stored as centre and half-size (extents). All containment
// and intersection tests include the faces.
#include "engine/math/Vector3.h"

namespace engine {

struct Bounds {
  Vector3 center;
  Vector3 extents;

  constexpr Bounds() = default;
  // size is the full edge lengths (twice the extents).
  constexpr Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}

  constexpr Vector3 size() const { return extents * 2.0f; }
  constexpr void SetSize(Vector3 size) { extents = size * 0.5f; }
  constexpr Vector3 min() const { return center - extents; }
  constexpr Vector3 max() const { return center + extents; }
  constexpr void SetMinMax(Vector3 min, Vector3 max) {
    extents = (max - min) * 0.5f;
    center = min + extents;
  }

  bool Contains(Vector3 point) const;
  bool Intersects(const Bounds& other) const;
  // Grows the box just enough to hold point (or the other box).
  void Encapsulate(Vector3 point);
  void Encapsulate(const Bounds& other);
  // Grows the full size by amount on every axis (half of it on each side).
  void Expand(float amount);
  void Expand(Vector3 amount);
  // The point of the box nearest to point; point itself when it is inside.
  Vector3 ClosestPoint(Vector3 point) const;
  // Squared distance from point to the box; 0 inside.
  float SqrDistance(Vector3 point) const;
  // Ray from origin along direction (need not be unit). On a hit returns true and sets distance
  // to the world-unit distance along the ray to the entry point (0 when origin is inside).
  bool IntersectRay(Vector3 origin, Vector3 direction, float& distance) const;
};

constexpr bool operator==(const Bounds& a, const Bounds& b) {
  return a.center == b.center && a.extents == b.extents;
}

}  // namespace engine
