/*
 * Turns a designer offer's name into display text and hands the offer to the popup manager. The
 * four open methods share one manager lookup and differ only in the popup they ask for; each
 * passes this component itself, so its terms are not copied here.
 */
#include "game/popups/NewZonePopupOffer.h"

#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "game/popups/PopupManager.h"

namespace KelvorCore::GenericSystems {

KV_COMPONENT(DesignerPopupOffer, "DesignerPopupOffer", KV_FIELD(offerName), KV_FIELD(offerSprite), KV_FIELD(duration),
             KV_FIELD(purchaseType), KV_FIELD(rewardedCount), KV_FIELD(canPurchaseWithMoney),
             KV_FIELD(purchaseMoneyAmount), KV_FIELD(strings), KV_FIELD(DeclineAction), KV_FIELD(ClaimAction),
             KV_FIELD(OnOfferUnlockRewardedEnd), KV_METHOD(OpenMiniOffer), KV_METHOD(OpenSpecialOffer),
             KV_METHOD(OpenOfferCentered), KV_METHOD(OpenOfferZoneCentered))
KV_COMPONENT(NewZonePopupOffer, "NewZonePopupOffer", KV_BASE(DesignerPopupOffer), KV_METHOD(SetPurchaseMoneyAmount))
KV_COMPONENT(FillWaterPopupOffer, "FillWaterPopupOffer", KV_BASE(DesignerPopupOffer))

std::string DesignerPopupOffer::GetOfferName() {
  if (strings.empty()) return offerName;
  auto table = KelvorCore::Scripts::StringTable::Load(strings);
  // A table that fails to load is logged and the raw offerName is returned, so the popup still has
  // something to show.
  if (!table) {
    engine::Log::Error("PopupOffer: " + table.ErrorText(), this);
    return offerName;
  }
  // A key the table lacks comes back unchanged, so plain text also works as an offerName.
  return table.value()->Find(offerName).value_or(offerName);
}

namespace {
// Returns null after logging when there is no manager, so the open methods simply do nothing.
PopupManager* Manager(DesignerPopupOffer& offer) {
  PopupManager* manager = PopupManager::Instance();
  if (manager == nullptr) engine::Log::Error("PopupOffer: no popup manager to open the offer in", &offer);
  return manager;
}
}  // namespace

void DesignerPopupOffer::OpenMiniOffer() {
  if (auto* manager = Manager(*this)) manager->OpenMiniOfferPopup(*this);
}
void DesignerPopupOffer::OpenSpecialOffer() {
  if (auto* manager = Manager(*this)) manager->OpenSpecialOfferPopup(*this);
}
void DesignerPopupOffer::OpenOfferCentered() {
  if (auto* manager = Manager(*this)) manager->OpenOfferPopupCentered(*this);
}
void DesignerPopupOffer::OpenOfferZoneCentered() {
  if (auto* manager = Manager(*this)) manager->OpenOfferZonePopupCentered(*this);
}

}  // namespace KelvorCore::GenericSystems
