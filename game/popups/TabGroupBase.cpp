/*
 * Keeps one tab selected and closes the pages of the rest. Awake builds the buttons and presses
 * the first; later presses arrive through OnTabDown.
 */
#include "game/popups/TabGroupBase.h"

#include "engine/data/ComponentRegistry.h"

namespace KelvorCore::GenericSystems {

KV_COMPONENT(TabGroupBase, "TabGroupBase", KV_FIELD(tabButtonList))

void TabGroupBase::Awake() { BuildButtons(); }

void TabGroupBase::BuildButtons() {
  for (const auto& ref : tabButtonList) {
    if (auto* button = ref.get()) button->BuildButton(*this);
  }
  if (!tabButtonList.empty()) {
    if (auto* first = tabButtonList.front().get()) OnTabDown(*first);
  }
}

void TabGroupBase::OnTabEnter(TabButtonBase& button) {
  ResetButtons();
  if (&button != SelectedTab()) button.EnableHighlightButton();
}

void TabGroupBase::OnTabExit(TabButtonBase&) { ResetButtons(); }
void TabGroupBase::OnTabUp(TabButtonBase&) { ResetButtons(); }

void TabGroupBase::OnTabDown(TabButtonBase& button) {
  // Set before ResetButtons, which spares the selected tab; set later, the previous tab would be
  // spared and its page would stay open.
  _selectedTabButton = engine::Ref<TabButtonBase>(&button);
  ResetButtons();
  button.ActivateButton();
}

void TabGroupBase::ResetButtons() {
  for (const auto& ref : tabButtonList) {
    auto* button = ref.get();
    if (button == nullptr || button == SelectedTab()) continue;
    button->DisableHighlightButton();
    button->DeActiveButton();
  }
}

}  // namespace KelvorCore::GenericSystems
