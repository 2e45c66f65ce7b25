/*
 * Fills a popup with cards for a given list of upgrades and keeps them current. SetUpgrade
 * replaces the earlier cards, binds each new one to the result of the upgrade's GetClone and
 * subscribes to its claim; opening the popup refreshes the cards again. SetUpgrade and
 * OnPopupOpened both hand RefreshCards to FollowMoney.
 */
#include "game/popups/UpgradeReminderPopup.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Instantiate.h"

namespace KelvorCore::GenericSystems {

KV_COMPONENT(ReminderPopupBase, "ReminderPopupBase", KV_BASE(PopupBase))
KV_COMPONENT(UpgradeReminderPopup, "UpgradeReminderPopup", KV_BASE(ReminderPopupBase), KV_FIELD(spawnRoot),
             KV_FIELD(upgradeCardTemplate), KV_FIELD(titleTextFieldList))

void UpgradeReminderPopup::SetUpgrade(const std::vector<UpgradeBase*>& upgrades) {
  // The old cards go first, even when no template is set: a second call would otherwise add its
  // cards beside those of the first.
  for (const auto& card : SpawnedUpgradeCard) {
    if (auto* c = card.get()) engine::Destroy(c->gameObject());
  }
  SpawnedUpgradeCard.clear();
  UpgradeCard* cardTemplate = upgradeCardTemplate.get();
  if (cardTemplate == nullptr) return;
  for (UpgradeBase* upgrade : upgrades) {
    if (upgrade == nullptr) continue;
    UpgradeBase* clone = upgrade->GetClone();
    // Only this upgrade is skipped, with an error logged; the rest of the list still gets cards.
    if (clone == nullptr) {
      engine::Log::Error("UpgradeReminderPopup: the upgrade manager has no upgrade \"" + upgrade->upgradeKeyName + "\"",
                         this);
      continue;
    }
    // Without a spawn root the cards are placed directly under the popup's own transform.
    UpgradeCard& card = engine::Instantiate(*cardTemplate, spawnRoot ? &spawnRoot->transform() : &transform());
    card.gameObject().SetActive(true);
    card.SetUpgradeCard(*clone);
    card.OnClaimAction.Subscribe([this] { OnPopupClosed(); });
    SpawnedUpgradeCard.emplace_back(&card);
  }
  RefreshCards();
  FollowMoney([this] { RefreshCards(); });
}

void UpgradeReminderPopup::OnPopupOpened() {
  PopupBase::OnPopupOpened();
  RefreshCards();
  FollowMoney([this] { RefreshCards(); });
}

void UpgradeReminderPopup::RefreshCards() {
  for (const auto& card : SpawnedUpgradeCard) {
    if (auto* c = card.get()) c->UpdateCard();
  }
}

void UpgradeReminderPopup::ChangeTitle(const std::string& title) {
  for (const auto& field : titleTextFieldList) {
    if (auto* text = field.get()) text->text = title;
  }
}

}  // namespace KelvorCore::GenericSystems
