#pragma once
// A row of tabs: builds its buttons when created and selects the first; selecting one closes the
// others' pages.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"
#include "game/popups/TabButtonBase.h"

namespace KelvorCore::GenericSystems {

class TabGroupBase : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(TabGroupBase);

  std::vector<engine::Ref<TabButtonBase>> tabButtonList;
  engine::Ref<TabButtonBase> _selectedTabButton;

  TabButtonBase* SelectedTab() const { return _selectedTabButton.get(); }

  virtual void BuildButtons();
  virtual void OnTabEnter(TabButtonBase& button);
  virtual void OnTabExit(TabButtonBase& button);
  virtual void OnTabDown(TabButtonBase& button);
  virtual void OnTabUp(TabButtonBase& button);
  virtual void OnTabClicked(TabButtonBase&) {}
  virtual void ResetButtons();

 protected:
  void Awake() override;
};

}  // namespace KelvorCore::GenericSystems
