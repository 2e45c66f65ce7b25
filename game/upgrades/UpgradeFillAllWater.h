#pragma once
// A timed consumable that fills all water: each purchase announces it and resets its record.
#include "game/upgrades/UpgradeBase.h"

namespace KelvorCore::GenericSystems {

class UpgradeFillAllWater : public UpgradeBase {
 public:
  std::unique_ptr<UpgradeBase> Clone() const override { return std::make_unique<UpgradeFillAllWater>(*this); }

  float duration = 30.0f;  // seconds

  float UpgradeDuration() const override { return duration; }
  PopupButtonInteractionType GetPopupButtonInteractionType() const override {
    return PopupButtonInteractionType::WithTimer;
  }
  void OnUpgraded() override;

 protected:
  bool ReadField(std::string_view name, const engine::JsonValue& json, engine::ReadContext& context) override;
};

}  // namespace KelvorCore::GenericSystems
