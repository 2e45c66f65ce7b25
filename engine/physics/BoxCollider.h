#pragma once
// A box: centre and edge lengths in the object's local units; it turns and scales with the
// object's transform.
#include "engine/physics/Collider.h"
#include "engine/data/Registration.h"

namespace engine {

class BoxCollider final : public Collider {
 public:
  KV_COMPONENT_TYPE(BoxCollider);

  BoxCollider() : Collider(ColliderShape::Box) {}

  // Full edge lengths in local units (default 1, 1, 1); negative lengths count as positive.
  Vector3 size() const { return _size; }
  void SetSize(Vector3 size);
};

}  // namespace engine
