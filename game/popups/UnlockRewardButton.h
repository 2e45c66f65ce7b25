#pragma once
// The button of a card unlocked by several ads; its counter shows watched/needed ("1/3").
#include "game/popups/PopupButtonBase.h"

namespace KelvorCore::GenericSystems {

class UnlockRewardButton final : public PopupButtonBase {
 public:
  KV_COMPONENT_TYPE(UnlockRewardButton);

  engine::Ref<engine::ui::Text> counterTextField;

  void ChangeCounter(int currentCount, int maxCount);
  void OnLocked() {}
  void OnUnlocked() {}
};

}  // namespace KelvorCore::GenericSystems
