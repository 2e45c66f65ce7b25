#pragma once
// The real game scene with its popup manager, an offer whose every answer a test sets, and the
// helpers the popup tests share.
#include <functional>
#include <string>
#include <vector>

#include "game/frame/GameManager.h"
#include "game/frame/ScoreManager.h"
#include "game/popups/IPopupOffer.h"
#include "game/popups/PopupManager.h"
#include "game/monetization/AdsTestScene.h"

namespace kv_popup_test {

using namespace KelvorCore::GenericSystems;

struct FakeOffer : IPopupOffer {
  std::string name = "Fake";
  int32_t duration = 0;
  RewardedPopupButtonPurchaseType type = RewardedPopupButtonPurchaseType::None;
  int32_t ads = 0;
  bool money = false;
  int32_t amount = 0;
  int claimed = 0, declined = 0, unlockEnds = 0, rewardedEnds = 0;
  // Runs after each watched unlock ad, once the card has counted it (while the card still lives).
  std::function<void()> afterUnlockAd;

  std::string GetOfferName() override { return name; }
  std::string GetOfferSprite() override { return ""; }
  Callback OnOfferDeclinedAction() override { return [this] { ++declined; }; }
  Callback OnOfferClaimedAction() override { return [this] { ++claimed; }; }
  Callback OnOfferRewardedFinishedAction() override { return [this] { ++rewardedEnds; }; }
  Callback OnOfferUnlockRewardedEndAction() override {
    return [this] {
      ++unlockEnds;
      if (afterUnlockAd) afterUnlockAd();
    };
  }
  engine::GameObject* GetMySceneObject() override { return nullptr; }
  int32_t GetDuration() override { return duration; }
  RewardedPopupButtonPurchaseType GetRewardedPopupPurchaseType() override { return type; }
  int32_t GetRewardedCountToUnlock() override { return ads; }
  bool CanPurchaseWithMoney() override { return money; }
  int32_t GetPurchaseMoneyAmount() override { return amount; }
};

class PopupScene : public kv_ads_test::AdsScene {
 public:
  PopupManager& popups() { return *PopupManager::Instance(); }
  KelvorCore::Scripts::ScoreManager& money() { return *context.gameManager()->GetScoreManager(); }
  // Popups currently open under the manager (not the hidden templates).
  std::vector<PopupBase*> OpenPopups() {
    std::vector<PopupBase*> open;
    for (PopupBase* p : popups().gameObject().GetComponentsInChildren<PopupBase>()) {
      if (!p->IsDestroyPending()) open.push_back(p);
    }
    return open;
  }
};

}  // namespace kv_popup_test
