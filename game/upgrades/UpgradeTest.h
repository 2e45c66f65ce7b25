#pragma once
// A plain upgrade for tests and layouts; it adds nothing to the base.
#include "game/upgrades/UpgradeBase.h"

namespace KelvorCore::GenericSystems {

class UpgradeTest : public UpgradeBase {
 public:
  std::unique_ptr<UpgradeBase> Clone() const override { return std::make_unique<UpgradeTest>(*this); }
};

}  // namespace KelvorCore::GenericSystems
