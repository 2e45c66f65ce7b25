/*
 * Ties the revive button to a rewarded ad and the ad's reward to the player: a press hands this
 * component to the ads manager as the receiver, and OnReward revives the runner.
 */
#include "game/monetization/ReviveController.h"

#include "engine/data/ComponentRegistry.h"
#include "game/frame/Singleton.h"
#include "game/monetization/AdsManager.h"
#include "game/runner/Player.h"

namespace Game::GenericSystems::MonetizationSystems {

KV_COMPONENT(ReviveController, "ReviveController", KV_FIELD(reviveButton), KV_METHOD(OnButtonPressed))

void ReviveController::Start() { _buttons.Connect(reviveButton, [this] { OnButtonPressed(); }); }

void ReviveController::OnDestroy() {
  _buttons.Clear();
  // The ads manager was given a reference to this component, so a pending request must be
  // withdrawn before it is destroyed.
  if (AdsManager* ads = AdsManager::Instance()) ads->ForgetAdReward(*this);
}

void ReviveController::OnButtonPressed() {
  if (AdsManager* ads = AdsManager::Instance()) {
    ads->PlayRewardedAd(*this);
  } else {
    OnReward();
  }
}

void ReviveController::OnReward() {
  if (auto* player = KelvorCore::Scripts::Singleton::Get<Game::Scripts::InGame::Player>()) player->Revive();
}

}  // namespace Game::GenericSystems::MonetizationSystems
