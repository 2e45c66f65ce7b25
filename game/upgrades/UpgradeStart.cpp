#include "game/upgrades/UpgradeStart.h"

namespace KelvorCore::GenericSystems {

bool UpgradeStart::ReadField(std::string_view name, const engine::JsonValue& json, engine::ReadContext& context) {
  if (name == "valueCurve") ReadValue(json, context, valueCurve);
  else if (name == "startUpgradeType") ReadValue(json, context, startUpgradeType);
  else return UpgradeBase::ReadField(name, json, context);
  return true;
}

void UpgradeStart::OnUpgraded() {
  UpgradeBase::OnUpgraded();
  _value = EvaluateCurve(valueCurve, CurrentUpgradeLevel());
}

void UpgradeStart::ApplyUpgradeFromSave() {
  UpgradeBase::ApplyUpgradeFromSave();
  _value = EvaluateCurve(valueCurve, CurrentUpgradeLevel());
}

}  // namespace KelvorCore::GenericSystems
