/*
 * Reads a zone purchase together with the fields of its older record, and leaves the cost alone
 * when that record brought a price.
 */
#include "game/upgrades/UpgradeZone.h"

namespace KelvorCore::GenericSystems {

bool UpgradeZone::ReadField(std::string_view name, const engine::JsonValue& json, engine::ReadContext& context) {
  if (name == "isOpen") ReadValue(json, context, isOpen);
  else if (name == "_oldCurrentCost") ReadValue(json, context, _oldCurrentCost);
  else if (name == "_oldIsPurchased") ReadValue(json, context, _oldIsPurchased);
  else if (name == "_oldIsOpen") ReadValue(json, context, _oldIsOpen);
  else if (name == "_isMigrated") ReadValue(json, context, _isMigrated);
  else return UpgradeBase::ReadField(name, json, context);
  return true;
}

void UpgradeZone::CalculateCost() {
  // With _oldCurrentCost at 250 this call changes nothing; at 0 or below the base works out the
  // cost.
  if (_oldCurrentCost <= 0) UpgradeBase::CalculateCost();
}

}  // namespace KelvorCore::GenericSystems
