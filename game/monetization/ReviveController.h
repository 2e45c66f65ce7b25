#pragma once
// The revive offer of the game-over panel: for a watched rewarded ad the runner comes back where
// it fell, with the value it had. A failed or skipped ad changes nothing; the panel stays.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonConnections.h"
#include "game/monetization/IAdReward.h"

namespace Game::GenericSystems::MonetizationSystems {

class ReviveController final : public engine::Behaviour, public IAdReward {
 public:
  KV_COMPONENT_TYPE(ReviveController);

  engine::Ref<engine::ui::Button> reviveButton;

  // Asks for a rewarded ad; without an ads manager revives at once.
  void OnButtonPressed();

  void OnReward() override;
  void OnRewardFailed() override {}
  void OnRewardSkipped() override {}
  std::string GetRewardName() override { return "RW_Revive"; }
  float GetRewardAmount() override { return 0.0f; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::ui::ButtonConnections _buttons;
};

}  // namespace Game::GenericSystems::MonetizationSystems
