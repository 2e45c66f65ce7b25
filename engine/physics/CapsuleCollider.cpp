#include "engine/physics/CapsuleCollider.h"

#include <cmath>

#include "engine/core/Errors.h"

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
  _radius = std::fabs(radius);
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  _height = std::fabs(height);
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  if (axis < 0 || axis > 2) throw ArgumentOutOfRangeException("Capsule direction must be 0 (x), 1 (y) or 2 (z)");
  _direction = axis;
  ShapeChanged();
}

}  // namespace engine
