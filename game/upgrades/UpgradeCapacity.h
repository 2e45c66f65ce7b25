#pragma once
// An upgrade whose level sets a capacity or count of the shared upgrade values, off a curve.
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "game/upgrades/UpgradeBase.h"

namespace KelvorCore::GenericSystems {

enum class UpgradeCapacityTarget : uint8_t { WaterTruckCapacity = 0, FiremanCount = 1, VolunteerWaitCount = 2 };
KV_ENUM_NAMES(UpgradeCapacityTarget, WaterTruckCapacity, FiremanCount, VolunteerWaitCount)

class UpgradeCapacity : public UpgradeBase {
 public:
  std::unique_ptr<UpgradeBase> Clone() const override { return std::make_unique<UpgradeCapacity>(*this); }

  engine::AnimationCurve capacityCurve;
  bool roundToInt = false;
  UpgradeCapacityTarget capacityTarget = UpgradeCapacityTarget::WaterTruckCapacity;
  // Kept from older save layouts; nothing reads them.
  bool migrate = false;
  std::vector<std::string> migrateKeyList;

  void OnUpgraded() override;
  void ApplyUpgradeFromSave() override;

 protected:
  bool ReadField(std::string_view name, const engine::JsonValue& json, engine::ReadContext& context) override;

 private:
  // Throws engine::ArgumentOutOfRangeException for a target outside the enumeration.
  void ApplyCapacity();
};

}  // namespace KelvorCore::GenericSystems
