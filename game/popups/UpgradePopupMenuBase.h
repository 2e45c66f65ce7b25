#pragma once
// The upgrade menu: one upgrade card per upgrade of the upgrade manager, built once when the
// menu starts, placed on the tab page that lists the upgrade's type (or on the last page), shown
// while its upgrade is active, and refreshed on every money change while the menu is open.
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "game/popups/PopupBase.h"
#include "game/popups/TabGroupBase.h"
#include "game/popups/TabPageBase.h"
#include "game/popups/UpgradeCard.h"

namespace KelvorCore::GenericSystems {

// Menus that list things; nothing added.
class PopupMenuBase : public PopupBase {
 public:
  KV_COMPONENT_TYPE(PopupMenuBase);
};

class UpgradePopupMenuBase : public PopupMenuBase {
 public:
  KV_COMPONENT_TYPE(UpgradePopupMenuBase);

  engine::Ref<UpgradeCard> upgradeCardTemplate;
  std::vector<engine::Ref<UpgradeTabPage>> upgradePagesList;
  engine::Ref<TabGroupBase> tabGroup;
  bool useTabs = true;
  std::vector<engine::Ref<engine::ui::Text>> titleTextFieldList;
  std::vector<engine::Ref<UpgradeCard>> SpawnedUpgradeCardsList;

  void BuildPopup() override;
  void OnPopupOpened() override;
  void SetByType(UpgradeType type);
  void SetByType(const std::vector<UpgradeType>& types);
  void SetTabGroup(TabType targetType);
  void SetBadgeTransform(engine::Ref<engine::GameObject> target);
  void ChangeTitle(const std::string& title);

 private:
  void BuildCards();
  void RefreshCards();
};

}  // namespace KelvorCore::GenericSystems
