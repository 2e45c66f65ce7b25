#include "game/popups/NewZonePopupOffer.h"

#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"

namespace KelvorCore::GenericSystems {

KV_COMPONENT(DesignerPopupOffer, "DesignerPopupOffer", KV_FIELD(offerName), KV_FIELD(offerSprite), KV_FIELD(duration),
             KV_FIELD(purchaseType), KV_FIELD(rewardedCount), KV_FIELD(canPurchaseWithMoney),
             KV_FIELD(purchaseMoneyAmount), KV_FIELD(strings), KV_FIELD(DeclineAction), KV_FIELD(ClaimAction),
             KV_FIELD(OnOfferUnlockRewardedEnd))
KV_COMPONENT(NewZonePopupOffer, "NewZonePopupOffer", KV_BASE(DesignerPopupOffer), KV_METHOD(SetPurchaseMoneyAmount))
KV_COMPONENT(FillWaterPopupOffer, "FillWaterPopupOffer", KV_BASE(DesignerPopupOffer))

std::string DesignerPopupOffer::GetOfferName() {
  if (strings.empty()) return offerName;
  auto table = KelvorCore::Scripts::StringTable::Load(strings);
  if (!table) {
    engine::Log::Error("PopupOffer: " + table.ErrorText(), this);
    return offerName;
  }
  return table.value()->Find(offerName).value_or(offerName);
}

}  // namespace KelvorCore::GenericSystems
