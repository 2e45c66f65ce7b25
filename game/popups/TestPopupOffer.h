#pragma once
// A stand-in offer for trying popups: 40 s, three ads to unlock, not sold for money; declining and
// claiming are logged.
#include "engine/core/Behaviour.h"
#include "engine/data/Registration.h"
#include "game/popups/IPopupOffer.h"

namespace KelvorCore::GenericSystems {

class TestPopupOffer final : public engine::Behaviour, public IPopupOffer {
 public:
  KV_COMPONENT_TYPE(TestPopupOffer);

  std::string GetOfferName() override { return "Test Offer"; }
  std::string GetOfferSprite() override { return ""; }
  Callback OnOfferDeclinedAction() override { return _declined; }
  Callback OnOfferClaimedAction() override { return _claimed; }
  Callback OnOfferRewardedFinishedAction() override { return {}; }
  Callback OnOfferUnlockRewardedEndAction() override { return {}; }
  engine::GameObject* GetMySceneObject() override { return &gameObject(); }
  int32_t GetDuration() override { return 40; }
  RewardedPopupButtonPurchaseType GetRewardedPopupPurchaseType() override {
    return RewardedPopupButtonPurchaseType::None;
  }
  int32_t GetRewardedCountToUnlock() override { return 3; }
  bool CanPurchaseWithMoney() override { return false; }
  int32_t GetPurchaseMoneyAmount() override { return 0; }

  void RegisterAction();
  // Opens this offer in the special-offer popup (for layouts and the debug scene).
  void OpenTestOffer();

 private:
  Callback _declined;
  Callback _claimed;
};

}  // namespace KelvorCore::GenericSystems
