/*
 * Answers the base's rewarded-popup queries from two fields that the data can set.
 */
#pragma once
// A truck bought with rewarded ads, unlocked after a number of them.
#include "game/upgrades/UpgradeBase.h"

namespace KelvorCore::GenericSystems {

class UpgradeTruckPurchase : public UpgradeBase {
 public:
  std::unique_ptr<UpgradeBase> Clone() const override { return std::make_unique<UpgradeTruckPurchase>(*this); }

  RewardedPopupPurchaseType rewardedType = RewardedPopupPurchaseType::Single;
  // Stays 3 unless the data carries unlockCount; RewardedCountToUnlock hands it out unchanged.
  int32_t unlockCount = 3;

  RewardedPopupPurchaseType GetRewardedPopupPurchaseType() const override { return rewardedType; }
  int32_t RewardedCountToUnlock() const override { return unlockCount; }
  void OnUpgraded() override;

 protected:
  bool ReadField(std::string_view name, const engine::JsonValue& json, engine::ReadContext& context) override;
};

}  // namespace KelvorCore::GenericSystems
