/*
 * Runs the win panel's wheel from Build to the next level. While CanSpin is true, Update swings a
 * timer between 0 and 1 and derives the multiplier, the claim text and the needle angle from it. A
 * spin stops the swing and asks for an ad; the reward fixes the amount, hides the wheel and leaves
 * Payout to add and save it after a delay. Skipping or a failed ad takes the short way, with no
 * payout. Both ways end in GoToNextLevel.
 */
#include "game/monetization/SpinController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Mathf.h"
#include "game/frame/GameManager.h"
#include "game/frame/Level.h"
#include "game/frame/ScoreManager.h"
#include "game/frame/Singleton.h"
#include "game/frame/UIManager.h"
#include "game/monetization/AdsManager.h"
#include "game/monetization/GenericEventKeys.h"
#include "game/monetization/PublisherEvents.h"

namespace Game::GenericSystems::MonetizationSystems {

KV_COMPONENT(SpinController, "SpinController", KV_FIELD(root), KV_FIELD(rotateRoot), KV_FIELD(zRotateValueMax),
             KV_FIELD(zRotateValueMin), KV_FIELD(spinButton), KV_FIELD(skipButton), KV_FIELD(claimTextField),
             KV_METHOD(Build), KV_METHOD(OnSpinButtonPressed), KV_METHOD(OnSkipButtonPressed), KV_METHOD(Close))

using KelvorCore::Scripts::Singleton;

namespace {
void SetShown(const engine::Ref<engine::ui::Button>& button, bool shown) {
  if (auto* b = button.get()) b->gameObject().SetActive(shown);
}
}  // namespace

// Each zone includes its lower bound and excludes its upper one, so 0.2 gives 3. Exactly 1.0 is in
// no zone: when Update overshoots to 1.01 with a current multiplier of 2, it stays 2.
float SpinController::MultiplierAt(float timer, float current) {
  if (timer >= 0.0f && timer < 0.2f) return 2.0f;
  if (timer >= 0.2f && timer < 0.4f) return 3.0f;
  if (timer >= 0.4f && timer < 0.6f) return 5.0f;
  if (timer >= 0.6f && timer < 0.8f) return 3.0f;
  if (timer >= 0.8f && timer < 1.0f) return 2.0f;
  return current;
}

int32_t SpinController::Multiplied(float multiplier, int32_t score) {
  // Worked out in double because a float cannot hold every large score exactly. 2.5 x 3 = 7.5
  // becomes 8, and 2.5 x 1 = 2.5 becomes 2. The clamp must come before the cast, since converting
  // an out-of-range double to int is undefined: 3 x 1000000000 yields 2147483647.
  const double product = std::nearbyint(static_cast<double>(multiplier) * static_cast<double>(score));
  return static_cast<int32_t>(std::clamp(product, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                         static_cast<double>(std::numeric_limits<int32_t>::max())));
}

void SpinController::Start() {
  _buttons.Connect(spinButton, [this] { OnSpinButtonPressed(); });
  _buttons.Connect(skipButton, [this] { OnSkipButtonPressed(); });
}

void SpinController::OnDestroy() {
  _buttons.Clear();
  if (AdsManager* ads = AdsManager::Instance()) ads->ForgetAdReward(*this);
}

void SpinController::Build() {
  if (auto* r = root.get()) r->SetActive(true);
  // The middle of the swing, inside the 5 zone; with the default limits of -12 and 12 the needle
  // stands at 0. The direction is whatever reverse last held.
  _timer = 0.5f;
  auto* level = Singleton::Get<Game::Scripts::InGame::Level>();
  _levelScore = level != nullptr ? level->Score() : 0;
  CanSpin = true;
  SetShown(spinButton, true);
  SetShown(skipButton, false);
  // Drops a call left over from an earlier Build, which would otherwise show the skip button
  // before its full delay.
  CancelInvoke(&SpinController::ShowSkipButton);
  Invoke(&SpinController::ShowSkipButton, kSkipDelaySeconds);
}

void SpinController::ShowSkipButton() { SetShown(skipButton, true); }

void SpinController::Update() {
  // Once CanSpin is false, the multiplier, text and needle all keep their last values, and
  // OnReward pays by that multiplier.
  if (!CanSpin) return;
  if (!reverse) {
    _timer += engine::Time::deltaTime();
    if (_timer >= 1.0f) reverse = true;
  } else {
    _timer -= engine::Time::deltaTime();
    if (_timer <= 0.0f) reverse = false;
  }
  CurrentMultiplier = MultiplierAt(_timer, CurrentMultiplier);
  if (auto* text = claimTextField.get()) text->text = std::to_string(Multiplied(CurrentMultiplier, _levelScore));
  if (auto* needle = rotateRoot.get()) {
    engine::Vector3 euler = needle->transform().localEulerAngles();
    // The timer can overshoot either end by part of a frame, so it is clamped for the angle. At
    // 0.75 with the default limits the angle is -12 + 24 x 0.75 = 6.
    euler.z = engine::Mathf::Lerp(zRotateValueMin, zRotateValueMax, std::clamp(_timer, 0.0f, 1.0f));
    needle->transform().SetLocalEulerAngles(euler);
  }
}

void SpinController::OnSpinButtonPressed() {
  // Stopped before the ad is requested, so the multiplier cannot move on while the ad plays.
  CanSpin = false;
  if (AdsManager* ads = AdsManager::Instance()) {
    ads->PlayRewardedAd(*this);
  } else {
    OnReward();
  }
}

void SpinController::OnSkipButtonPressed() {
  CanSpin = false;
  GoToNextLevel();
  Close();
}

void SpinController::Close() {
  if (auto* r = root.get()) r->SetActive(false);
}

void SpinController::OnReward() {
  CanSpin = false;
  // Fixed now, before _levelScore is cleared below, because Payout runs later and reads only _ll.
  // A level score of 120 at multiplier 5 grants 600.
  _ll = Multiplied(CurrentMultiplier, _levelScore);
  char line[128];
  std::snprintf(line, sizeof line, "SpinController: the spin grants %d (level score %d x %g)", _ll, _levelScore,
                static_cast<double>(CurrentMultiplier));
  engine::Log::Info(line);
  PublisherEvents::KelvorEvent(GenericEventKeys::Spin, std::nullopt, false);
  _levelScore = 0;
  Invoke(&SpinController::Payout, kPayoutDelaySeconds);
  Close();
}

void SpinController::OnRewardFailed() { OnSkipButtonPressed(); }
void SpinController::OnRewardSkipped() { OnSkipButtonPressed(); }

// The order matters: the score is raised first, then the game manager works out and saves its
// data, and only then does the level change. A missing manager skips its own step, and the next
// level is still requested.
void SpinController::Payout() {
  auto* gameManager = Singleton::Get<Game::Scripts::Managers::GameManager>();
  if (auto* score = Singleton::Get<KelvorCore::Scripts::ScoreManager>()) score->IncreaseScore(_ll);
  if (gameManager != nullptr) {
    gameManager->CalculateScoreForSave();
    gameManager->SaveActiveSaveData();
  }
  GoToNextLevel();
}

void SpinController::GoToNextLevel() {
  // The player may have pressed next already (during the payout's delay): one reload, not two.
  auto* ui = Singleton::Get<Game::Scripts::Managers::UIManager>();
  if (ui != nullptr && !ui->IsLevelEnd()) ui->NextLevelButtonAction();
}

}  // namespace Game::GenericSystems::MonetizationSystems
