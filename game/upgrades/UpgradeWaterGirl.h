#pragma once
// A consumable: each purchase announces a water girl and resets its record.
#include "game/upgrades/UpgradeBase.h"

namespace KelvorCore::GenericSystems {

class UpgradeWaterGirl : public UpgradeBase {
 public:
  std::unique_ptr<UpgradeBase> Clone() const override { return std::make_unique<UpgradeWaterGirl>(*this); }

  void OnUpgraded() override;
};

}  // namespace KelvorCore::GenericSystems
