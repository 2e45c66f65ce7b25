#pragma once
// A start upgrade (income or start value) whose level picks a value off a curve. The start-upgrade
// buttons set the values gameplay reads; this keeps the curve value (Value) for them to show.
#include "engine/math/AnimationCurve.h"
#include "game/upgrades/UpgradeBase.h"

namespace Game::Scripts::InGame {
class Player;
}

namespace KelvorCore::GenericSystems {

enum class StartUpgradeType : uint8_t { Income = 0, Level = 1 };
KV_ENUM_NAMES(StartUpgradeType, Income, Level)

class UpgradeStart : public UpgradeBase {
 public:
  std::unique_ptr<UpgradeBase> Clone() const override { return std::make_unique<UpgradeStart>(*this); }

  engine::AnimationCurve valueCurve;
  StartUpgradeType startUpgradeType = StartUpgradeType::Income;

  void OnUpgraded() override;
  void ApplyUpgradeFromSave() override;
  // The curve's value at the level, as of the last purchase or restore.
  float Value() const { return _value; }
  // The registered runner (nullptr when absent). Transient.
  Game::Scripts::InGame::Player* Player() const;

 protected:
  bool ReadField(std::string_view name, const engine::JsonValue& json, engine::ReadContext& context) override;

 private:
  float _value = 0.0f;
};

}  // namespace KelvorCore::GenericSystems
