/*
 * Pays out rewardAmount, either directly from the normal button or after a rewarded ad. The ad
 * path goes through a ClaimAdReward object owned by the popup, which passes the ad's outcome back
 * to OnRewardedFinished or OnRewardedFailed. Both claims end in EarnReward and then close the
 * window.
 */
#include "game/popups/RewardClaimPopup.h"

#include "engine/data/ComponentRegistry.h"
#include "game/frame/GameManager.h"
#include "game/frame/ScoreManager.h"
#include "game/frame/Singleton.h"
#include "game/monetization/AdsManager.h"
#include "game/services/HapticManager.h"

namespace KelvorCore::GenericSystems {

KV_COMPONENT(RewardClaimPopup, "RewardClaimPopup", KV_BASE(PopupShowroomBase), KV_FIELD(showroomModel),
             KV_FIELD(rewardAmount), KV_FIELD(rewardTextField), KV_METHOD(OnNormalClaimButtonClicked),
             KV_METHOD(OnRewardedClaimButtonClicked))

namespace mon = Game::GenericSystems::MonetizationSystems;

namespace {
// Withdraws its request when the popup goes before the ad ends.
class ClaimAdReward final : public mon::IAdReward {
 public:
  explicit ClaimAdReward(RewardClaimPopup& popup) : _popup(popup) {}
  ~ClaimAdReward() override {
    if (mon::AdsManager* ads = mon::AdsManager::Instance()) ads->ForgetAdReward(*this);
  }
  ClaimAdReward(const ClaimAdReward&) = delete;
  ClaimAdReward& operator=(const ClaimAdReward&) = delete;
  void OnReward() override { _popup.OnRewardedFinished(); }
  void OnRewardFailed() override { _popup.OnRewardedFailed(); }
  // A skipped ad counts as a failed one, so no money is given and the window stays open.
  void OnRewardSkipped() override { _popup.OnRewardedFailed(); }
  std::string GetRewardName() override { return "RW_Claim"; }
  float GetRewardAmount() override { return 0.0f; }

 private:
  RewardClaimPopup& _popup;
};
}  // namespace

void RewardClaimPopup::BuildPopup() {
  PopupShowroomBase::BuildPopup();
  if (auto* model = showroomModel.get()) SetShowroom(*model);
  // Written once at build time; code that changes rewardAmount later must update the text too.
  if (auto* text = rewardTextField.get()) text->text = std::to_string(rewardAmount);
}

void RewardClaimPopup::EarnReward() {
  auto* gameManager = KelvorCore::Scripts::Singleton::Get<Game::Scripts::Managers::GameManager>();
  auto* money = gameManager != nullptr ? gameManager->GetScoreManager() : nullptr;
  // With no score manager or an amount of 0 or less nothing is paid or saved, yet the claim still
  // closes the window.
  if (money == nullptr || rewardAmount <= 0) return;
  money->IncreaseScore(rewardAmount);
  // The new score goes into the save data before that data is written.
  gameManager->CalculateScoreForSave();
  gameManager->SaveActiveSaveData();
}

void RewardClaimPopup::OnNormalClaimButtonClicked() {
  EarnReward();
  OnPopupClosed();
}

void RewardClaimPopup::OnRewardedClaimButtonClicked() {
  if (mon::AdsManager* ads = mon::AdsManager::Instance()) {
    // Replacing an earlier request destroys it, which withdraws it from the ads manager before the
    // new ad is asked for.
    _adReward = std::make_unique<ClaimAdReward>(*this);
    ads->PlayRewardedAd(*_adReward);
    return;
  }
  // Without an ads manager the reward is given at once.
  OnRewardedFinished();
}

void RewardClaimPopup::OnRewardedFinished() {
  UnlockReward();
  OnPopupClosed();
}

void RewardClaimPopup::OnRewardedFailed() {
  auto* gameManager = KelvorCore::Scripts::Singleton::Get<Game::Scripts::Managers::GameManager>();
  if (gameManager == nullptr) return;
  if (auto* haptic = gameManager->GetHapticManager()) haptic->GiveFailureHaptic();
}

void RewardClaimPopup::OnDestroy() {
  // The request holds a reference to this popup, so it is withdrawn before the base class tears
  // down.
  _adReward.reset();
  PopupShowroomBase::OnDestroy();
}

}  // namespace KelvorCore::GenericSystems
