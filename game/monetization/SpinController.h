#pragma once
// The spin wheel of the win panel: a needle swings over five multiplier zones (2, 3, 5, 3, 2);
// spinning freezes it and, for a watched rewarded ad, pays the level's score times the
// multiplier under the needle before the next level. Skipping, or an ad that fails or is closed
// early, goes straight on to the next level.
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonConnections.h"
#include "engine/ui/Text.h"
#include "game/monetization/IAdReward.h"

namespace Game::GenericSystems::MonetizationSystems {

class SpinController final : public engine::Behaviour, public IAdReward {
 public:
  KV_COMPONENT_TYPE(SpinController);

  static constexpr float kSkipDelaySeconds = 3.0f;
  static constexpr float kPayoutDelaySeconds = 1.2f;

  engine::Ref<engine::GameObject> root;        // the wheel panel
  engine::Ref<engine::GameObject> rotateRoot;  // the needle, turned about its z axis
  float zRotateValueMax = 12.0f;
  float zRotateValueMin = -12.0f;
  engine::Ref<engine::ui::Button> spinButton;
  engine::Ref<engine::ui::Button> skipButton;
  engine::Ref<engine::ui::Text> claimTextField;

  bool CanSpin = false;
  bool reverse = false;
  float CurrentMultiplier = 1.0f;

  // Shows the wheel with the needle in the middle, offering the current level's score; the
  // skip button follows kSkipDelaySeconds later.
  void Build();
  void OnSpinButtonPressed();
  void OnSkipButtonPressed();
  void Close();

  void OnReward() override;
  void OnRewardFailed() override;
  void OnRewardSkipped() override;
  std::string GetRewardName() override { return "RW_Spin"; }
  float GetRewardAmount() override { return CurrentMultiplier; }

  int32_t LevelScore() const { return _levelScore; }
  float Timer() const { return _timer; }
  void SetTimer(float timer) { _timer = timer; }
  // The amount the last spin granted.
  int32_t GrantedAmount() const { return _ll; }
  // The multiplier of the zone `timer` lies in; outside 0..1 `current` is kept.
  static float MultiplierAt(float timer, float current);
  // multiplier × score to the nearest integer (ties to even), held to the 32-bit range.
  static int32_t Multiplied(float multiplier, int32_t score);

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ShowSkipButton();
  void Payout();
  void GoToNextLevel();

  int32_t _levelScore = 0;
  float _timer = 0.0f;
  int32_t _ll = 0;
  engine::ui::ButtonConnections _buttons;
};

}  // namespace Game::GenericSystems::MonetizationSystems
