/*
 * Stores a box's edge lengths as absolute values, so (-2, 1, 3) becomes (2, 1, 3), then calls
 * ShapeChanged.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>
#include "engine/data/ComponentRegistry.h"

namespace engine {

void BoxCollider::SetSize(Vector3 size) {
  _size = Vector3(std::fabs(size.x), std::fabs(size.y), std::fabs(size.z));
  ShapeChanged();
}

KV_COMPONENT(BoxCollider, "BoxCollider", KV_BASE(Collider), KV_PROPERTY(size, size, SetSize))

}  // namespace engine
