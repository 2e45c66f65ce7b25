/*
 * Runs the base purchase, raises the shared water-fill notification, then calls ResetUpgrade,
 * which zeroes the stored level only if isResettable is set and leaves the level in memory.
 */
#include "game/upgrades/UpgradeFillAllWater.h"

#include "game/upgrades/UpgradeValues.h"

namespace KelvorCore::GenericSystems {

bool UpgradeFillAllWater::ReadField(std::string_view name, const engine::JsonValue& json, engine::ReadContext& context) {
  if (name == "duration") ReadValue(json, context, duration);
  else return UpgradeBase::ReadField(name, json, context);
  return true;
}

void UpgradeFillAllWater::OnUpgraded() {
  UpgradeBase::OnUpgraded();
  UpgradeValues::OnWaterFillAllAction.Raise();
  ResetUpgrade();
}

}  // namespace KelvorCore::GenericSystems
