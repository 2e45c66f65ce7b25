#pragma once
// An upgrade whose level picks a speed off a curve. What the speed drives is not decided yet, so
// the value is only kept (SpeedValue) for the cards and tests to read.
#include "engine/math/AnimationCurve.h"
#include "game/upgrades/UpgradeBase.h"

namespace KelvorCore::GenericSystems {

enum class UpgradeSpeedTarget : uint8_t {
  PlayerMoveSpeed = 0,
  PlayerFireClearSpeed = 1,
  VolunteerRecruitmentSpeed = 2,
  SiloFillSpeed = 3
};
KV_ENUM_NAMES(UpgradeSpeedTarget, PlayerMoveSpeed, PlayerFireClearSpeed, VolunteerRecruitmentSpeed, SiloFillSpeed)

class UpgradeSpeed : public UpgradeBase {
 public:
  std::unique_ptr<UpgradeBase> Clone() const override { return std::make_unique<UpgradeSpeed>(*this); }

  engine::AnimationCurve speedCurve;
  bool roundToInt = false;
  UpgradeSpeedTarget speedTarget = UpgradeSpeedTarget::PlayerMoveSpeed;

  void OnUpgraded() override;
  void ApplyUpgradeFromSave() override;
  // The curve's value at the level, as of the last purchase or restore.
  float SpeedValue() const { return _speedValue; }

 protected:
  bool ReadField(std::string_view name, const engine::JsonValue& json, engine::ReadContext& context) override;

 private:
  float _speedValue = 0.0f;
};

}  // namespace KelvorCore::GenericSystems
