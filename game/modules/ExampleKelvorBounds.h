#pragma once
// A sample box with a target and a radius the designer may draw; no behaviour.
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/modules/KelvorBounds.h"

namespace KelvorCore::GenericSystems {

class ExampleKelvorBounds : public KelvorBounds {
 public:
  KV_COMPONENT_TYPE(ExampleKelvorBounds);

  engine::Ref<engine::Transform> target;
  float sphereRadius = 0.5f;
};

}  // namespace KelvorCore::GenericSystems
