#pragma once
// The purchase of an idle zone. A price carried over from an older zone record stays as it was.
#include "game/upgrades/UpgradeBase.h"

namespace KelvorCore::GenericSystems {

class UpgradeZone : public UpgradeBase {
 public:
  std::unique_ptr<UpgradeBase> Clone() const override { return std::make_unique<UpgradeZone>(*this); }

  bool isOpen = false;

  bool IsOpen() const { return isOpen; }
  void CalculateCost() override;

 protected:
  bool ReadField(std::string_view name, const engine::JsonValue& json, engine::ReadContext& context) override;

 private:
  // From an older zone record (data may carry them): a positive old price freezes the price.
  int32_t _oldCurrentCost = 0;
  bool _oldIsPurchased = false;
  bool _oldIsOpen = false;
  bool _isMigrated = false;
};

}  // namespace KelvorCore::GenericSystems
