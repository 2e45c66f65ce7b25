#pragma once
// A capsule: a cylinder with half-sphere ends along one local axis. The height is measured end
// to end and is never less than the diameter. The radius scales with the larger scale of the two
// other axes, the height with the scale of its own axis.
#include "engine/physics/Collider.h"
#include "engine/data/Registration.h"

namespace engine {

class CapsuleCollider final : public Collider {
 public:
  KV_COMPONENT_TYPE(CapsuleCollider);

  CapsuleCollider() : Collider(ColliderShape::Capsule) {}

  // Local units (defaults: radius 0.5, height 2); negative values count as positive.
  float radius() const { return _radius; }
  void SetRadius(float radius);
  float height() const { return _height; }
  void SetHeight(float height);
  // The axis of the capsule: 0 x, 1 y (default), 2 z. Other values throw
  // engine::ArgumentOutOfRangeException.
  int direction() const { return _direction; }
  void SetDirection(int axis);
};

}  // namespace engine
