#pragma once
// Hides `target` while this object is active and shows it again when this object is hidden: a
// panel that needs the whole screen (fail, settings) takes the heads-up display and the tutorial
// away with it, and gives them back when it closes, however it closes (a button, a revive, a
// reload).
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"

namespace KelvorCore::Scripts {

class HideWhileActive : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(HideWhileActive);

  engine::Ref<engine::GameObject> target;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace KelvorCore::Scripts
