#pragma once
// An offer made from an upgrade: bought with ads the upgrade's way; claiming it levels the
// upgrade up and saves the record.
#include "game/popups/IPopupOffer.h"
#include "game/upgrades/UpgradeBase.h"

namespace KelvorCore::GenericSystems {

class UpgradePopupOffer final : public IPopupOffer {
 public:
  // `upgrade` is owned by the upgrade manager and must outlive the offer.
  explicit UpgradePopupOffer(UpgradeBase& upgrade) : _upgrade(upgrade) {}

  std::string GetOfferName() override { return "Get Cashier For Vitamin Bar"; }
  std::string GetOfferSprite() override { return _upgrade.upgradeSprite; }
  Callback OnOfferDeclinedAction() override { return {}; }
  Callback OnOfferClaimedAction() override;
  Callback OnOfferRewardedFinishedAction() override { return [] {}; }
  Callback OnOfferUnlockRewardedEndAction() override { return {}; }
  engine::GameObject* GetMySceneObject() override { return nullptr; }
  int32_t GetDuration() override { return 0; }
  RewardedPopupButtonPurchaseType GetRewardedPopupPurchaseType() override {
    return static_cast<RewardedPopupButtonPurchaseType>(_upgrade.GetRewardedPopupPurchaseType());
  }
  int32_t GetRewardedCountToUnlock() override { return _upgrade.RewardedCountToUnlock(); }
  bool CanPurchaseWithMoney() override { return false; }
  int32_t GetPurchaseMoneyAmount() override { return static_cast<int32_t>(_upgrade.CurrentCost); }

 private:
  UpgradeBase& _upgrade;
};

}  // namespace KelvorCore::GenericSystems
