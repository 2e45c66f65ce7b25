/*
 * Builds one card per upgrade in the manager's list and places it on a page. BuildPopup creates
 * the cards and SpawnedUpgradeCardsList keeps them; opening, type filtering and refreshing then
 * work on that list and skip cards whose reference has gone empty. Tab selection is passed on to
 * the tab group.
 */
#include "game/popups/UpgradePopupMenuBase.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Instantiate.h"
#include "game/upgrades/UpgradeManager.h"

namespace KelvorCore::GenericSystems {

KV_COMPONENT(PopupMenuBase, "PopupMenuBase", KV_BASE(PopupBase))
KV_COMPONENT(UpgradePopupMenuBase, "UpgradePopupMenuBase", KV_BASE(PopupMenuBase), KV_FIELD(upgradeCardTemplate),
             KV_FIELD(upgradePagesList), KV_FIELD(tabGroup), KV_FIELD(useTabs), KV_FIELD(titleTextFieldList))

void UpgradePopupMenuBase::BuildPopup() {
  PopupMenuBase::BuildPopup();
  BuildCards();
}

void UpgradePopupMenuBase::BuildCards() {
  // Earlier cards are destroyed even when no manager or template is set, so such a rebuild leaves
  // the menu empty.
  for (const auto& card : SpawnedUpgradeCardsList) {
    if (auto* c = card.get()) engine::Destroy(c->gameObject());
  }
  SpawnedUpgradeCardsList.clear();
  UpgradeManager* manager = UpgradeBase::GetUpgradeManager();
  UpgradeCard* cardTemplate = upgradeCardTemplate.get();
  if (manager == nullptr || cardTemplate == nullptr) return;
  for (const auto& upgrade : manager->AllUpgradesListClones()) {
    // The last page is the default parent; without it no card is built at all, even if other pages
    // are set.
    if (upgradePagesList.empty() || !upgradePagesList.back()) break;
    engine::GameObject* parent = upgradePagesList.back()->upgradeCardSpawnRoot.get();
    if (useTabs) {
      for (const auto& page : upgradePagesList) {
        if (!page) continue;
        const auto& types = page->upgradeTypeList;
        // The first page listing the type takes the card; a type listed nowhere stays with the
        // last page.
        if (std::find(types.begin(), types.end(), upgrade->upgradeType) != types.end()) {
          parent = page->upgradeCardSpawnRoot.get();
          break;
        }
      }
    }
    UpgradeCard& card = engine::Instantiate(*cardTemplate, parent != nullptr ? &parent->transform() : &transform());
    card.gameObject().SetActive(true);
    card.SetUpgradeCard(*upgrade);
    // Comes before IsActive is read below, as it may change it; manuelStart upgrades keep the
    // status they have.
    if (!upgrade->manuelStart) upgrade->SetActiveStatus(true);
    card.gameObject().SetActive(upgrade->IsActive);
    SpawnedUpgradeCardsList.emplace_back(&card);
  }
}

void UpgradePopupMenuBase::RefreshCards() {
  for (const auto& card : SpawnedUpgradeCardsList) {
    if (auto* c = card.get()) c->UpdateCard();
  }
}

void UpgradePopupMenuBase::OnPopupOpened() {
  PopupMenuBase::OnPopupOpened();
  // IsActive may have changed since the cards were built. It alone decides here, so a filter left
  // by SetByType ends when the popup opens again.
  for (const auto& card : SpawnedUpgradeCardsList) {
    if (auto* c = card.get(); c != nullptr && c->MyUpgradeBase != nullptr) {
      c->gameObject().SetActive(c->MyUpgradeBase->IsActive);
    }
  }
  RefreshCards();
  FollowMoney([this] { RefreshCards(); });
}

void UpgradePopupMenuBase::SetByType(UpgradeType type) { SetByType(std::vector<UpgradeType>{type}); }

void UpgradePopupMenuBase::SetByType(const std::vector<UpgradeType>& types) {
  for (const auto& card : SpawnedUpgradeCardsList) {
    auto* c = card.get();
    if (c == nullptr || c->MyUpgradeBase == nullptr) continue;
    const UpgradeBase& upgrade = *c->MyUpgradeBase;
    const bool listed = std::find(types.begin(), types.end(), upgrade.upgradeType) != types.end();
    c->gameObject().SetActive(upgrade.IsActive && listed);
  }
}

void UpgradePopupMenuBase::SetTabGroup(TabType targetType) {
  auto* group = tabGroup.get();
  if (group == nullptr) return;
  // Each exit call makes the group reset its unselected tabs before the press below. Only the
  // first button of the wanted type is pressed; with no match the selection stays as it was.
  for (const auto& ref : group->tabButtonList) {
    if (auto* button = ref.get()) button->OnPointerExit();
  }
  for (const auto& ref : group->tabButtonList) {
    if (auto* button = ref.get(); button != nullptr && button->currentTabType == targetType) {
      button->OnPointerDown();
      break;
    }
  }
}

void UpgradePopupMenuBase::SetBadgeTransform(engine::Ref<engine::GameObject> target) {
  for (const auto& card : SpawnedUpgradeCardsList) {
    if (auto* c = card.get()) c->SetBadgeTargetTransform(target);
  }
}

void UpgradePopupMenuBase::ChangeTitle(const std::string& title) {
  for (const auto& field : titleTextFieldList) {
    if (auto* text = field.get()) text->text = title;
  }
}

}  // namespace KelvorCore::GenericSystems
