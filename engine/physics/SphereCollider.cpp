/*
 * Stores the sphere's radius without its sign and calls ShapeChanged() on each SetRadius(), even
 * when the value is equal.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>
#include "engine/data/ComponentRegistry.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
  _radius = std::fabs(radius);
  ShapeChanged();
}

KV_COMPONENT(SphereCollider, "SphereCollider", KV_BASE(Collider), KV_PROPERTY(radius, radius, SetRadius))

}  // namespace engine
