/*
 * Keeps the value of valueCurve at the current level, refreshed after a purchase and after a
 * restore from the save; before either, Value returns 0.
 */
#include "game/upgrades/UpgradeStart.h"

#include "game/frame/Singleton.h"
#include "game/runner/Player.h"

namespace KelvorCore::GenericSystems {

Game::Scripts::InGame::Player* UpgradeStart::Player() const {
  // Looked up anew on every call, so no pointer is kept here; callers must handle nullptr.
  return Scripts::Singleton::Get<Game::Scripts::InGame::Player>();
}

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
