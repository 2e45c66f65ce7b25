#include "engine/physics/SphereCollider.h"

#include <cmath>

namespace engine {

void SphereCollider::SetRadius(float radius) {
  _radius = std::fabs(radius);
  ShapeChanged();
}

}  // namespace engine
