/*
 * Repeats the water-fill purchase sequence with its own duration field; the reset comes last
 * because the base purchase writes the very record that it clears.
 */
#include "game/upgrades/UpgradeLevelTest.h"

#include "game/upgrades/UpgradeValues.h"

namespace KelvorCore::GenericSystems {

bool UpgradeLevelTest::ReadField(std::string_view name, const engine::JsonValue& json, engine::ReadContext& context) {
  if (name == "duration") ReadValue(json, context, duration);
  else return UpgradeBase::ReadField(name, json, context);
  return true;
}

void UpgradeLevelTest::OnUpgraded() {
  UpgradeBase::OnUpgraded();
  UpgradeValues::OnWaterFillAllAction.Raise();
  ResetUpgrade();
}

}  // namespace KelvorCore::GenericSystems
