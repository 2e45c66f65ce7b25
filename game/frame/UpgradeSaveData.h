#pragma once
// One upgrade as the save file keeps it. Written into the progress record by the upgrade system.
#include <cstdint>
#include <string>
#include <utility>

namespace KelvorCore::Scripts {

struct UpgradeSaveData {
  UpgradeSaveData() = default;
  UpgradeSaveData(std::string upgradeKeyName, int32_t upgradeLevel, int32_t upgradePurchaseCount)
      : upgradeKeyName(std::move(upgradeKeyName)),
        upgradeLevel(upgradeLevel),
        upgradePurchaseCount(upgradePurchaseCount) {}

  // The upgrade's unique key.
  std::string upgradeKeyName;
  int32_t upgradeLevel = 0;
  int32_t upgradePurchaseCount = 0;

  bool operator==(const UpgradeSaveData&) const = default;
};

}  // namespace KelvorCore::Scripts
