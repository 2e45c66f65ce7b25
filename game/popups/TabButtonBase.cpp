/*
 * Turns presses on a tab into calls on its group and opens or closes the tab's page. BuildButton
 * must run first: until it stores the group, the pointer methods do nothing. The group then
 * decides and calls back ActivateButton or DeActiveButton.
 */
#include "game/popups/TabButtonBase.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "game/popups/TabGroupBase.h"

namespace KelvorCore::GenericSystems {

KV_COMPONENT(TabButtonBase, "TabButtonBase", KV_FIELD(tabPage), KV_FIELD(currentTabType))
KV_COMPONENT(UpgradeTabButton, "UpgradeTabButton", KV_BASE(TabButtonBase), KV_FIELD(activeSprite),
             KV_FIELD(deActiveSprite))

void TabButtonBase::BuildButton(TabGroupBase& group) {
  TabGroup = engine::Ref<TabGroupBase>(&group);
  // The old subscription is dropped before Button is replaced, so building twice does not make one
  // tap count twice.
  if (auto* old = Button.get()) old->onClick.Unsubscribe(_click);
  Button = engine::Ref<engine::ui::Button>(GetComponent<engine::ui::Button>());
  if (auto* button = Button.get()) {
    _click = button->onClick.Subscribe([this] {
      OnPointerDown();
      OnPointerClick();
    });
  }
}

void TabButtonBase::OnDestroy() {
  if (auto* button = Button.get()) button->onClick.Unsubscribe(_click);
}

void TabButtonBase::ActivateButton() {
  if (auto* page = tabPage.get()) {
    // The page is switched on first, so OnPageOpened runs on an active object; DeActiveButton
    // mirrors this and calls OnPageClosed while the page is still active.
    page->gameObject().SetActive(true);
    page->OnPageOpened();
  }
}

void TabButtonBase::DeActiveButton() {
  if (auto* page = tabPage.get()) {
    page->OnPageClosed();
    page->gameObject().SetActive(false);
  }
}

void TabButtonBase::OnPointerEnter() {
  if (auto* group = TabGroup.get()) group->OnTabEnter(*this);
}
void TabButtonBase::OnPointerExit() {
  if (auto* group = TabGroup.get()) group->OnTabExit(*this);
}
void TabButtonBase::OnPointerDown() {
  if (auto* group = TabGroup.get()) group->OnTabDown(*this);
}
void TabButtonBase::OnPointerUp() {
  if (auto* group = TabGroup.get()) group->OnTabUp(*this);
}
void TabButtonBase::OnPointerClick() {
  if (auto* group = TabGroup.get()) group->OnTabClicked(*this);
}

void UpgradeTabButton::ActivateButton() {
  TabButtonBase::ActivateButton();
  if (auto* image = GetComponent<engine::ui::Image>()) image->sprite = activeSprite;
}

void UpgradeTabButton::DeActiveButton() {
  TabButtonBase::DeActiveButton();
  // The sprite goes on the Image of the tab's own object, not on the page.
  if (auto* image = GetComponent<engine::ui::Image>()) image->sprite = deActiveSprite;
}

}  // namespace KelvorCore::GenericSystems
