#pragma once
// A reminder of a few upgrades: one card per upgrade (bound to the manager's copy), closed when
// any card is claimed, refreshed on every money change while open.
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "game/popups/PopupBase.h"
#include "game/popups/UpgradeCard.h"

namespace KelvorCore::GenericSystems {

class ReminderPopupBase : public PopupBase {
 public:
  KV_COMPONENT_TYPE(ReminderPopupBase);
};

class UpgradeReminderPopup final : public ReminderPopupBase {
 public:
  KV_COMPONENT_TYPE(UpgradeReminderPopup);

  engine::Ref<engine::GameObject> spawnRoot;
  engine::Ref<UpgradeCard> upgradeCardTemplate;
  std::vector<engine::Ref<engine::ui::Text>> titleTextFieldList;
  std::vector<engine::Ref<UpgradeCard>> SpawnedUpgradeCard;

  void SetUpgrade(const std::vector<UpgradeBase*>& upgrades);
  void OnPopupOpened() override;
  void ChangeTitle(const std::string& title);

 private:
  void RefreshCards();
};

}  // namespace KelvorCore::GenericSystems
