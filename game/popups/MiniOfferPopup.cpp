/*
 * Presents one offer and sells it for ads, for money or free. SetOffer() fills the labels, chooses
 * the buttons and has the price button rechecked against the player's money. Each completed
 * purchase passes through Claim(), which runs the offer's own callback and then raises
 * OnOfferClaimed, whose handler closes the popup. The popup keeps a plain pointer to the offer, so
 * the offer has to stay alive while the popup can still use it.
 */
#include "game/popups/MiniOfferPopup.h"

#include <algorithm>

#include "engine/data/ComponentRegistry.h"
#include "game/frame/ScoreManager.h"
#include "game/monetization/GenericEventKeys.h"
#include "game/monetization/KelvorParams.h"
#include "game/monetization/PublisherEvents.h"
#include "game/popups/TimerText.h"

namespace KelvorCore::GenericSystems {

KV_COMPONENT(MiniOfferPopup, "MiniOfferPopup", KV_BASE(PopupBase), KV_FIELD(rewardedButton),
             KV_FIELD(unlockRewardButton), KV_FIELD(priceButton), KV_FIELD(normalButton), KV_FIELD(offerImage),
             KV_FIELD(offerNameTextField), KV_FIELD(offerDurationTextField), KV_FIELD(priceTextField))

namespace mon = Game::GenericSystems::MonetizationSystems;

namespace {
// A layout may leave out buttons; a missing one is skipped.
template <class B>
void Show(const engine::Ref<B>& button, bool shown) {
  if (auto* b = button.get()) b->SetShown(shown);
}
}  // namespace

void MiniOfferPopup::SetOffer(IPopupOffer& offer) {
  CurrentPopupOffer = &offer;
  // Subscribed once for the popup's life: a second SetOffer() finds the subscription in place, so
  // one claim does not close the popup twice.
  if (!_closeOnClaim) _closeOnClaim = OnOfferClaimed.Subscribe([this] { OnPopupClosed(); });
  if (auto* image = offerImage.get()) image->sprite = offer.GetOfferSprite();
  if (auto* name = offerNameTextField.get()) name->text = offer.GetOfferName();
  if (auto* duration = offerDurationTextField.get()) {
    const int32_t seconds = offer.GetDuration();
    // An offer without a positive duration hides the label instead of showing a zero time.
    duration->gameObject().SetActive(seconds > 0);
    if (seconds > 0) duration->text = ToTimerText(seconds);
  }
  // SetButtons() reads this type, so it has to be set before the call.
  RewardedPopupButtonPurchaseType_ = offer.GetRewardedPopupPurchaseType();
  SetButtons();
  UpdatePurchaseButton();
  FollowMoney([this] { UpdatePurchaseButton(); });
}

void MiniOfferPopup::SetButtons() {
  PopupBase::SetButtons();
  if (CurrentPopupOffer == nullptr) return;  // the build step: nothing to sell yet
  // The connections and both flags start afresh because the next offer may be bought in another
  // way than the last.
  _offerButtons.Clear();
  _hasButton = false;
  IsRewardedButtonTypeUnlock = false;
  switch (RewardedPopupButtonPurchaseType_) {
    case RewardedPopupButtonPurchaseType::Multiple:
      if (auto* b = unlockRewardButton.get()) _offerButtons.Connect(b->ButtonRef(), [this] { OnRewardedButtonPressed(); });
      Show(unlockRewardButton, true);
      Show(rewardedButton, false);
      ShowCounter();
      IsRewardedButtonTypeUnlock = true;
      _hasButton = true;
      break;
    case RewardedPopupButtonPurchaseType::Single:
      if (auto* b = rewardedButton.get()) _offerButtons.Connect(b->ButtonRef(), [this] { OnRewardedButtonPressed(); });
      Show(rewardedButton, true);
      Show(unlockRewardButton, false);
      _hasButton = true;
      break;
    case RewardedPopupButtonPurchaseType::None:
      Show(rewardedButton, false);
      Show(unlockRewardButton, false);
      break;
  }
  Show(normalButton, false);
  if (CurrentPopupOffer->CanPurchaseWithMoney()) {
    Show(priceButton, true);
    if (auto* b = priceButton.get()) _offerButtons.Connect(b->ButtonRef(), [this] { PurchaseWithMoney(); });
  } else {
    // The free button is shown only when the offer takes neither ads nor money, so it never stands
    // beside another way to pay.
    if (!_hasButton) {
      Show(normalButton, true);
      if (auto* b = normalButton.get()) _offerButtons.Connect(b->ButtonRef(), [this] { PurchaseDirect(); });
    }
    Show(priceButton, false);
  }
}

void MiniOfferPopup::UpdatePurchaseButton() {
  if (CurrentPopupOffer == nullptr) return;
  const int32_t amount = CurrentPopupOffer->GetPurchaseMoneyAmount();
  if (auto* price = priceButton.get()) {
    auto* money = Money();
    // The exact price is enough: at a price of 50, a balance of 50 enables the button and 49
    // disables it. Without a score manager it stays disabled.
    price->SetInteractable(money != nullptr && money->GameScore() >= amount);
  }
  if (auto* text = priceTextField.get()) text->text = std::to_string(amount);
}

void MiniOfferPopup::ShowCounter() {
  if (auto* unlock = unlockRewardButton.get(); unlock != nullptr && CurrentPopupOffer != nullptr) {
    unlock->ChangeCounter(_currentWatchedRewardedCount, CurrentPopupOffer->GetRewardedCountToUnlock());
  }
}

int32_t MiniOfferPopup::GetRemainingAdCount() const {
  const int32_t needed = CurrentPopupOffer != nullptr ? CurrentPopupOffer->GetRewardedCountToUnlock() : 0;
  // With 3 needed and 1 counted, 2 remain; with no offer, needed is 0 and so is the result.
  return std::max(0, needed - _currentWatchedRewardedCount);
}

namespace {
void Send(const std::string& key, IPopupOffer& offer) {
  mon::PublisherEvents::KelvorEvent(key, mon::KelvorParams::New().Set("name", offer.GetOfferName()), false);
}
}  // namespace

void MiniOfferPopup::OnRewardedButtonPressed() {
  // A local copy, because a claim closes the popup and the offer is still needed afterwards for
  // the event and its callback.
  IPopupOffer* offer = CurrentPopupOffer;
  if (offer == nullptr) return;
  if (IsRewardedButtonTypeUnlock) {
    // Counts this press and claims if it was the last one needed. The event and the end callback
    // below follow every counted press, and the counter is redrawn last so that it shows a reset
    // count too.
    OnUnlockRewardedFinished();
    Send(mon::GenericEventKeys::MiniOfferRewardedUnlockClaimed, *offer);
    if (auto end = offer->OnOfferUnlockRewardedEndAction()) end();
    ShowCounter();
    return;
  }
  if (auto finished = offer->OnOfferRewardedFinishedAction()) finished();
  Send(mon::GenericEventKeys::MiniOfferRewardedClaimed, *offer);
  // The claim comes last here, after the offer's finished callback and the event, since it closes
  // the popup.
  Claim();
}

void MiniOfferPopup::OnUnlockRewardedFinished() {
  ++_currentWatchedRewardedCount;
  if (GetRemainingAdCount() == 0) {
    // With 3 needed, presses one and two only count; the third leaves 0 remaining, resets the
    // count and claims. An offer needing 0 is claimed on the first press.
    _currentWatchedRewardedCount = 0;
    Claim();
  }
}

void MiniOfferPopup::PurchaseWithMoney() {
  IPopupOffer* offer = CurrentPopupOffer;
  if (offer == nullptr) return;
  auto* money = Money();
  const int32_t amount = offer->GetPurchaseMoneyAmount();
  // The button is not interactable below the price; a press that gets here anyway buys nothing.
  if (money == nullptr || money->GameScore() < amount) return;
  // The price is taken before the claim, so the offer's callback already sees the reduced balance.
  // The amount was read once above, so the sum checked is the sum charged.
  money->DecreaseScore(amount);
  Claim();
  Send(mon::GenericEventKeys::MiniOfferClaimedWithMoney, *offer);
}

void MiniOfferPopup::PurchaseDirect() {
  IPopupOffer* offer = CurrentPopupOffer;
  if (offer == nullptr) return;
  Claim();
  Send(mon::GenericEventKeys::MiniOfferDirectClaimed, *offer);
}

// The common end of the ad, unlock, money and direct paths; it neither checks nor charges
// anything, so callers must have settled the payment.
void MiniOfferPopup::Claim() {
  // The success effect has no clip to play; the offer's claim comes first, then the close.
  if (CurrentPopupOffer != nullptr) {
    if (auto claimed = CurrentPopupOffer->OnOfferClaimedAction()) claimed();
  }
  OnOfferClaimed.Raise();
}

void MiniOfferPopup::OnPopupOpened() {
  PopupBase::OnPopupOpened();
  // With no offer set there is no price to keep current, so the money is not followed.
  if (CurrentPopupOffer != nullptr) FollowMoney([this] { UpdatePurchaseButton(); });
}

void MiniOfferPopup::OnCloseButtonClicked() {
  // Read before the base handles the close, so the decline callback belongs to the offer that was
  // on show even if closing changes CurrentPopupOffer.
  IPopupOffer* offer = CurrentPopupOffer;
  PopupBase::OnCloseButtonClicked();
  if (offer != nullptr) {
    if (auto declined = offer->OnOfferDeclinedAction()) declined();
  }
}

void MiniOfferPopup::UnregisterEvents() {
  PopupBase::UnregisterEvents();
  // These handlers capture the popup, so they are dropped together with the base's own events.
  _offerButtons.Clear();
}

}  // namespace KelvorCore::GenericSystems
