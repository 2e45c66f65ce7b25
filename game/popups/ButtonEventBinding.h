#pragma once
// Lets a layout bind a button's click to methods in data ("onClick": [{"target": "Game/UI/Popups",
// "method": "PopupManager.OpenUpgradePopup"}]), so no code decides which button opens what.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"
#include "engine/data/SceneEvent.h"
#include "engine/ui/Button.h"

namespace KelvorCore::GenericSystems {

class ButtonEventBinding final : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(ButtonEventBinding);

  // Empty: the button on the same object.
  engine::Ref<engine::ui::Button> button;
  engine::SceneEvent<> onClick;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::ui::Button> _connected;
  engine::Subscription _click;
};

}  // namespace KelvorCore::GenericSystems
