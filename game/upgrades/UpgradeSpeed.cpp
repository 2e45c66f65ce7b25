/*
 * Recomputes the speed from speedCurve when the upgrade is bought or restored from a save, so
 * SpeedValue only returns a stored number.
 */
#include "game/upgrades/UpgradeSpeed.h"

namespace KelvorCore::GenericSystems {

bool UpgradeSpeed::ReadField(std::string_view name, const engine::JsonValue& json, engine::ReadContext& context) {
  // Own keys are tried first; an unknown name goes to the base, whose result becomes the answer.
  if (name == "speedCurve") ReadValue(json, context, speedCurve);
  else if (name == "roundToInt") ReadValue(json, context, roundToInt);
  else if (name == "speedTarget") ReadValue(json, context, speedTarget);
  else return UpgradeBase::ReadField(name, json, context);
  return true;
}

void UpgradeSpeed::OnUpgraded() {
  UpgradeBase::OnUpgraded();
  _speedValue = EvaluateCurve(speedCurve, CurrentUpgradeLevel());
}

void UpgradeSpeed::ApplyUpgradeFromSave() {
  UpgradeBase::ApplyUpgradeFromSave();
  _speedValue = EvaluateCurve(speedCurve, CurrentUpgradeLevel());
}

}  // namespace KelvorCore::GenericSystems
