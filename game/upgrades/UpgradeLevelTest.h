#pragma once
// A test consumable like the fill-all-water upgrade, bought directly (no timer).
#include "game/upgrades/UpgradeBase.h"

namespace KelvorCore::GenericSystems {

class UpgradeLevelTest : public UpgradeBase {
 public:
  std::unique_ptr<UpgradeBase> Clone() const override { return std::make_unique<UpgradeLevelTest>(*this); }

  float duration = 30.0f;  // seconds

  float UpgradeDuration() const override { return duration; }
  PopupButtonInteractionType GetPopupButtonInteractionType() const override {
    return PopupButtonInteractionType::Direct;
  }
  void OnUpgraded() override;

 protected:
  bool ReadField(std::string_view name, const engine::JsonValue& json, engine::ReadContext& context) override;
};

}  // namespace KelvorCore::GenericSystems
