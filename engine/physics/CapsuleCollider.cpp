/*
 * Setters for the capsule's measurements: each stores its value first and then calls ShapeChanged,
 * so the new value is in place when the scene is told.
 */
#include "engine/physics/CapsuleCollider.h"

#include <cmath>

#include "engine/core/Errors.h"
#include "engine/data/ComponentRegistry.h"

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
  _radius = std::fabs(radius);
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  _height = std::fabs(height);
  ShapeChanged();
}

// The check precedes the write, so a rejected axis leaves the old direction in place.
void CapsuleCollider::SetDirection(int axis) {
  if (axis < 0 || axis > 2) throw ArgumentOutOfRangeException("Capsule direction must be 0 (x), 1 (y) or 2 (z)");
  _direction = axis;
  ShapeChanged();
}

KV_COMPONENT(CapsuleCollider, "CapsuleCollider", KV_BASE(Collider), KV_PROPERTY(radius, radius, SetRadius),
             KV_PROPERTY(height, height, SetHeight), KV_PROPERTY(direction, direction, SetDirection))

}  // namespace engine
