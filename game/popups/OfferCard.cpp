/*
 * Binds an offer to a card and turns each way of buying it into an analytics event and a call to
 * the offer's own actions. SetOffer comes first: it stores the offer that the price, ad count and
 * money queries read later. The purchase overrides run the CardBase step before adding the offer's
 * part, and OnClaimed finally tells the owner of the card.
 */
#include "game/popups/OfferCard.h"

#include "engine/data/ComponentRegistry.h"
#include "game/frame/ScoreManager.h"
#include "game/monetization/GenericEventKeys.h"
#include "game/monetization/KelvorParams.h"
#include "game/monetization/PublisherEvents.h"
#include "game/popups/TimerText.h"

namespace KelvorCore::GenericSystems {

KV_COMPONENT(OfferCard, "OfferCard", KV_BASE(CardBase), KV_FIELD(offerImage), KV_FIELD(offerNameTextField),
             KV_FIELD(offerDurationTextField))

using Game::GenericSystems::MonetizationSystems::GenericEventKeys;
using Game::GenericSystems::MonetizationSystems::KelvorParams;
using Game::GenericSystems::MonetizationSystems::PublisherEvents;

namespace {
// Without an offer the event is still sent, with an empty name.
void Send(std::string_view key, IPopupOffer* offer) {
  PublisherEvents::KelvorEvent(key, KelvorParams::New().Set("name", offer != nullptr ? offer->GetOfferName() : ""),
                               false);
}
}  // namespace

bool OfferCard::CanPurchaseWithMoney() const {
  return CurrentPopupOffer != nullptr && CurrentPopupOffer->CanPurchaseWithMoney();
}
// With no offer bound, the ad count and the price are 0 and buying with money is off.
int32_t OfferCard::RewardedCountToUnlock() const {
  return CurrentPopupOffer != nullptr ? CurrentPopupOffer->GetRewardedCountToUnlock() : 0;
}
int32_t OfferCard::PriceValue() const {
  return CurrentPopupOffer != nullptr ? CurrentPopupOffer->GetPurchaseMoneyAmount() : 0;
}

void OfferCard::SetOffer(IPopupOffer& targetPopupOffer) {
  SetCard();
  CurrentPopupOffer = &targetPopupOffer;
  ChangeOfferImage(targetPopupOffer.GetOfferSprite());
  ChangeOfferNameText(targetPopupOffer.GetOfferName());
  RewardedPopupButtonPurchaseType_ = targetPopupOffer.GetRewardedPopupPurchaseType();
  if (auto* duration = offerDurationTextField.get()) {
    const int32_t seconds = targetPopupOffer.GetDuration();
    // Set both ways, since a card can be bound again: 0 or less hides the label, 90 shows it with
    // the timer text for 90 seconds.
    duration->gameObject().SetActive(seconds > 0);
    if (seconds > 0) duration->text = ToTimerText(seconds);
  }
  // Runs last, so the price, ad count and purchase type it can ask for are the new offer's.
  SetButtons();
}

void OfferCard::PurchaseWithMoney() {
  // The balance is checked again at the press; if it is too low, nothing is charged, granted or
  // reported.
  if (!TryPurchase()) return;
  CardBase::PurchaseWithMoney();
  if (auto* money = Money()) money->DecreaseScore(PriceValue());
  Send(GenericEventKeys::OnSpecialOfferClaimedWithMoney, CurrentPopupOffer);
}

void OfferCard::PurchaseDirect() {
  CardBase::PurchaseDirect();
  Send(GenericEventKeys::OnSpecialOfferDirectClaimed, CurrentPopupOffer);
}

void OfferCard::OnRewardedFinished() {
  CardBase::OnRewardedFinished();
  if (CurrentPopupOffer != nullptr) {
    if (auto action = CurrentPopupOffer->OnOfferRewardedFinishedAction()) action();
  }
  Send(GenericEventKeys::OnSpecialOfferRewardedClaimed, CurrentPopupOffer);
}

void OfferCard::OnUnlockRewardedFinished() {
  CardBase::OnUnlockRewardedFinished();
  // Here the event goes out before the offer's action, while OnRewardedFinished runs the action
  // first.
  Send(GenericEventKeys::OnSpecialOfferUnlockClaimed, CurrentPopupOffer);
  if (CurrentPopupOffer != nullptr) {
    if (auto action = CurrentPopupOffer->OnOfferUnlockRewardedEndAction()) action();
  }
}

void OfferCard::OnClaimed() {
  CardBase::OnClaimed();
  if (CurrentPopupOffer != nullptr) {
    if (auto action = CurrentPopupOffer->OnOfferClaimedAction()) action();
  }
  // Raised after the offer's action, because OfferPopupBase closes the popup in response.
  OnOfferClaimed.Raise();
}

bool OfferCard::TryPurchase() {
  auto* money = Money();
  // An exact match is enough: a balance of 100 buys a price of 100, 99 does not. Without a money
  // manager the purchase is refused.
  return money != nullptr && money->GameScore() >= PriceValue();
}

void OfferCard::ChangeOfferImage(const std::string& sprite) {
  if (auto* image = offerImage.get()) image->sprite = sprite;
}

void OfferCard::ChangeOfferNameText(const std::string& text) {
  if (auto* label = offerNameTextField.get()) label->text = text;
}

}  // namespace KelvorCore::GenericSystems
