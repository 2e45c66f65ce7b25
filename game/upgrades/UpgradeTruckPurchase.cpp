/*
 * Reads the rewarded-ad settings from data and announces each purchase through the shared
 * UpgradeValues events.
 */
#include "game/upgrades/UpgradeTruckPurchase.h"

#include "game/upgrades/UpgradeValues.h"

namespace KelvorCore::GenericSystems {

bool UpgradeTruckPurchase::ReadField(std::string_view name, const engine::JsonValue& json,
                                     engine::ReadContext& context) {
  if (name == "rewardedType") ReadValue(json, context, rewardedType);
  else if (name == "unlockCount") ReadValue(json, context, unlockCount);
  else return UpgradeBase::ReadField(name, json, context);
  return true;
}

void UpgradeTruckPurchase::OnUpgraded() {
  UpgradeBase::OnUpgraded();
  // Raised after the base has handled the upgrade. It carries no arguments, so subscribers cannot
  // tell from it which truck was bought.
  UpgradeValues::OnTruckPurchasedWithRewarded.Raise();
}

}  // namespace KelvorCore::GenericSystems
