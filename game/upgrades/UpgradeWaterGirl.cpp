/*
 * Raises the purchase event before ResetUpgrade, so subscribers run ahead of the reset.
 */
#include "game/upgrades/UpgradeWaterGirl.h"

#include "game/upgrades/UpgradeValues.h"

namespace KelvorCore::GenericSystems {

void UpgradeWaterGirl::OnUpgraded() {
  UpgradeBase::OnUpgraded();
  UpgradeValues::OnWaterGirlPurchased.Raise();
  ResetUpgrade();
}

}  // namespace KelvorCore::GenericSystems
