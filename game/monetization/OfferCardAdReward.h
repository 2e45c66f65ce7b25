#pragma once
// Turns the result of a rewarded ad into the right call on the popup card that asked for it: a
// card unlocked by several ads counts one more watched ad, any other card is claimed; a failed
// or skipped ad tells the card the same way. The card must outlive the adapter, and the adapter
// the ad request (its destructor withdraws the request).
//
// Card is the popup card type; it provides RewardedPurchaseType() (a
// RewardedPopupButtonPurchaseType), OnUnlockRewardedFinished(), OnRewardedFinished(),
// OnUnlockRewardFailed(), OnRewardedFailed() and GetCardName().
#include <string>

#include "game/monetization/AdsManager.h"
#include "game/monetization/IAdReward.h"
#include "game/monetization/RewardedPopupButtonPurchaseType.h"

namespace Game::GenericSystems::MonetizationSystems {

template <class Card>
class CardAdRewardBase : public IAdReward {
 public:
  explicit CardAdRewardBase(Card& card) : _myCard(card) {}
  ~CardAdRewardBase() override {
    if (AdsManager* ads = AdsManager::Instance()) ads->ForgetAdReward(*this);
  }
  CardAdRewardBase(const CardAdRewardBase&) = delete;
  CardAdRewardBase& operator=(const CardAdRewardBase&) = delete;

  void OnReward() override {
    if (IsMultiple()) {
      _myCard.OnUnlockRewardedFinished();
    } else {
      _myCard.OnRewardedFinished();
    }
  }
  void OnRewardFailed() override { Failed(); }
  void OnRewardSkipped() override { Failed(); }
  float GetRewardAmount() override { return 0.0f; }

 protected:
  Card& _myCard;

 private:
  bool IsMultiple() const { return _myCard.RewardedPurchaseType() == RewardedPopupButtonPurchaseType::Multiple; }
  void Failed() {
    if (IsMultiple()) {
      _myCard.OnUnlockRewardFailed();
    } else {
      _myCard.OnRewardedFailed();
    }
  }
};

// The adapter of every popup card: reports the card's name.
template <class Card>
class OfferCardAdReward final : public CardAdRewardBase<Card> {
 public:
  using CardAdRewardBase<Card>::CardAdRewardBase;
  std::string GetRewardName() override { return this->_myCard.GetCardName(); }
};

}  // namespace Game::GenericSystems::MonetizationSystems
