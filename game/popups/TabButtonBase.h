#pragma once
// A tab of a tab group: pressing it selects it and shows its page; the group closes the others.
// Touch screens give no hover, so a tap counts as the press (down) and the click.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/EnumNames.h"
#include "engine/data/Registration.h"
#include "engine/ui/Button.h"
#include "game/popups/TabPageBase.h"

namespace KelvorCore::GenericSystems {

enum class TabType : uint8_t { Player = 0, Water = 1, Dept = 2 };
KV_ENUM_NAMES(TabType, Player, Water, Dept)

class TabGroupBase;

class TabButtonBase : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(TabButtonBase);

  engine::Ref<TabPageBase> tabPage;
  TabType currentTabType = TabType::Player;
  engine::Ref<engine::ui::Button> Button;
  engine::Ref<TabGroupBase> TabGroup;

  // Finds its own button and remembers the group.
  virtual void BuildButton(TabGroupBase& group);
  virtual void ActivateButton();
  virtual void DeActiveButton();
  virtual void EnableHighlightButton() {}
  virtual void DisableHighlightButton() {}

  void OnPointerEnter();
  void OnPointerExit();
  void OnPointerDown();
  void OnPointerUp();
  void OnPointerClick();

 protected:
  void OnDestroy() override;

 private:
  engine::Subscription _click;
};

class UpgradeTabButton final : public TabButtonBase {
 public:
  KV_COMPONENT_TYPE(UpgradeTabButton);
  std::string activeSprite;
  std::string deActiveSprite;

  void ActivateButton() override;
  void DeActiveButton() override;
};

}  // namespace KelvorCore::GenericSystems
