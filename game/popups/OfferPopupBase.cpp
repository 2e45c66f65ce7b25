/*
 * Makes the card for an offer, keeps its price button current and routes the two ways out: a claim
 * closes the popup, the close button also declines. SetUpgrade does the binding, and AdoptOffer
 * adds ownership on top of it.
 */
#include "game/popups/OfferPopupBase.h"

#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Instantiate.h"

namespace KelvorCore::GenericSystems {

KV_COMPONENT(OfferPopupBase, "OfferPopupBase", KV_BASE(PopupBase), KV_FIELD(spawnRoot), KV_FIELD(offerCardTemplate),
             KV_FIELD(titleTextField), KV_FIELD(titleTextFieldShadow))
KV_COMPONENT(SpecialOfferPopup, "SpecialOfferPopup", KV_BASE(OfferPopupBase))

void OfferPopupBase::SetUpgrade(IPopupOffer& offer) {
  CurrentPopupOffer = &offer;
  auto* cardTemplate = offerCardTemplate.get();
  // Without a template no card appears, but the offer is already stored, so closing still declines
  // it.
  if (cardTemplate == nullptr) return;
  if (auto* old = CurrentCard.get()) engine::Destroy(old->gameObject());
  engine::Transform* parent = spawnRoot ? &spawnRoot->transform() : &transform();
  OfferCard& card = engine::Instantiate(*cardTemplate, parent);
  card.gameObject().SetActive(true);
  CurrentCard = engine::Ref<OfferCard>(&card);
  // Calls OnPopupClosed rather than OnCloseButtonClicked, so a claimed offer is not declined as
  // well.
  card.OnOfferClaimed.Subscribe([this] { OnPopupClosed(); });
  card.SetOffer(offer);
  card.UpdatePurchaseButton();
  FollowMoney([this] { RefreshCard(); });
}

void OfferPopupBase::AdoptOffer(std::unique_ptr<IPopupOffer> offer) {
  // The old offer stays alive until the card has moved to the new one.
  std::unique_ptr<IPopupOffer> previous = std::move(_ownedOffer);
  _ownedOffer = std::move(offer);
  SetUpgrade(*_ownedOffer);
}

void OfferPopupBase::RefreshCard() {
  if (auto* card = CurrentCard.get()) card->UpdatePurchaseButton();
}

void OfferPopupBase::OnPopupOpened() {
  PopupBase::OnPopupOpened();
  // Closing ended the money subscription, so a reopened persistent popup needs a new one.
  // FollowMoney drops any earlier pair, so this never doubles the one from SetUpgrade.
  if (CurrentCard) FollowMoney([this] { RefreshCard(); });
}

void OfferPopupBase::OnPopupClosed() { PopupBase::OnPopupClosed(); }

void OfferPopupBase::OnCloseButtonClicked() {
  // Kept from before the close, so nothing the close sets off can change which offer is declined.
  IPopupOffer* offer = CurrentPopupOffer;
  PopupBase::OnCloseButtonClicked();
  if (offer != nullptr) {
    if (auto declined = offer->OnOfferDeclinedAction()) declined();
  }
}

}  // namespace KelvorCore::GenericSystems
