#include "engine/physics/BoxCollider.h"

#include <cmath>

namespace engine {

void BoxCollider::SetSize(Vector3 size) {
  _size = Vector3(std::fabs(size.x), std::fabs(size.y), std::fabs(size.z));
  ShapeChanged();
}

}  // namespace engine
