#pragma once
// A sphere: centre and radius in the object's local units. Under non-uniform scale the radius
// grows with the largest axis scale, so the shape stays a sphere.
#include "engine/physics/Collider.h"
#include "engine/data/Registration.h"

namespace engine {

class SphereCollider final : public Collider {
 public:
  KV_COMPONENT_TYPE(SphereCollider);

  SphereCollider() : Collider(ColliderShape::Sphere) {}

  // Local units (default 0.5); negative values count as positive.
  float radius() const { return _radius; }
  void SetRadius(float radius);
};

}  // namespace engine
