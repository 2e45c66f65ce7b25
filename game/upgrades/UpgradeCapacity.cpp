/*
 * Turns an upgrade's level into a whole number and pushes it into the shared upgrade values. A
 * purchase and a restored save both end in ApplyCapacity, so the shared value follows the level in
 * either case.
 */
#include "game/upgrades/UpgradeCapacity.h"

#include "engine/core/Errors.h"
#include "engine/math/Mathf.h"
#include "game/upgrades/UpgradeValues.h"

namespace KelvorCore::GenericSystems {

bool UpgradeCapacity::ReadField(std::string_view name, const engine::JsonValue& json, engine::ReadContext& context) {
  if (name == "capacityCurve") ReadValue(json, context, capacityCurve);
  else if (name == "roundToInt") ReadValue(json, context, roundToInt);
  else if (name == "capacityTarget") ReadValue(json, context, capacityTarget);
  else if (name == "migrate") ReadValue(json, context, migrate);
  else if (name == "migrateKeyList") ReadValue(json, context, migrateKeyList);
  else return UpgradeBase::ReadField(name, json, context);
  return true;
}

// The base call comes first because it raises the level that the curve is read at. At the highest
// level it changes nothing, and the same capacity is applied again.
void UpgradeCapacity::OnUpgraded() {
  UpgradeBase::OnUpgraded();
  ApplyCapacity();
}

void UpgradeCapacity::ApplyUpgradeFromSave() {
  UpgradeBase::ApplyUpgradeFromSave();
  ApplyCapacity();
}

void UpgradeCapacity::ApplyCapacity() {
  float curveValue = EvaluateCurve(capacityCurve, CurrentUpgradeLevel());
  // Without rounding the cast below drops the fraction: 7.8 becomes 7, but 8 when roundToInt is
  // set.
  if (roundToInt) curveValue = engine::Mathf::Round(curveValue);
  const auto value = static_cast<int32_t>(curveValue);
  switch (capacityTarget) {
    case UpgradeCapacityTarget::WaterTruckCapacity:
      UpgradeValues::ChangeWaterTruckCapacity(value);
      UpgradeValues::FireOnChangeTruckCapacity();
      return;
    case UpgradeCapacityTarget::FiremanCount:
      UpgradeValues::ChangeFiremanCount(value);
      return;
    case UpgradeCapacityTarget::VolunteerWaitCount:
      UpgradeValues::ChangeVolunteerWaitCount(value);
      UpgradeValues::OnVolunteerWaitPurchased.Raise();
      return;
  }
  // Each named target returns from the switch, so only a value outside the enumeration gets here.
  throw engine::ArgumentOutOfRangeException("capacityTarget");
}

}  // namespace KelvorCore::GenericSystems
