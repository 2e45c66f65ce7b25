/*
 * Wires a card's buttons to its ways of buying and carries a press through to the claim.
 * SetButtons() picks the visible buttons from the ad purchase type and CanPurchaseWithMoney(). An
 * ad press goes to the ads manager through an adapter the card owns, or straight to the finished
 * handlers when there is no manager. In the base class the money, direct and single-ad paths and a
 * completed unlock all end in OnClaimed(), which refreshes the card through UpdateCard().
 */
#include "game/popups/CardBase.h"

#include <algorithm>

#include "engine/data/ComponentRegistry.h"
#include "game/frame/GameManager.h"
#include "game/frame/ScoreManager.h"
#include "game/frame/Singleton.h"
#include "game/monetization/AdsManager.h"
#include "game/services/AudioManager.h"
#include "game/services/HapticManager.h"

namespace KelvorCore::GenericSystems {

KV_COMPONENT(CardBase, "CardBase", KV_FIELD(rewardedButton), KV_FIELD(unlockRewardButton), KV_FIELD(priceButton),
             KV_FIELD(directButton), KV_FIELD_AS("RewardedPopupButtonPurchaseType", RewardedPopupButtonPurchaseType_),
             KV_METHOD(UpdateCard))
KV_COMPONENT(StartCard, "StartCard", KV_BASE(CardBase))
KV_COMPONENT(CooldownCard, "CooldownCard")

using Game::GenericSystems::MonetizationSystems::AdsManager;
using Game::GenericSystems::MonetizationSystems::IAdReward;
using Game::GenericSystems::MonetizationSystems::OfferCardAdReward;

KelvorCore::Scripts::ScoreManager* CardBase::Money() {
  auto* gameManager = KelvorCore::Scripts::Singleton::Get<Game::Scripts::Managers::GameManager>();
  return gameManager != nullptr ? gameManager->GetScoreManager() : nullptr;
}

// The button handlers capture this card, so they are disconnected before it goes; the ad adapter
// refers to the card as well and is destroyed with it.
void CardBase::OnDestroy() {
  _buttons.Clear();
  _adReward.reset();
}

void CardBase::SetCard() {}

void CardBase::SetButtons() {
  // Dropping the old connections first lets SetButtons() run again without a press firing its
  // handler twice.
  _buttons.Clear();
  switch (RewardedPopupButtonPurchaseType_) {
    case RewardedPopupButtonPurchaseType::Single:
      if (auto* b = rewardedButton.get()) _buttons.Connect(b->ButtonRef(), [this] { OnRewardedButtonPressed(); });
      Show(rewardedButton, true);
      Show(unlockRewardButton, false);
      _hasButton = true;
      break;
    case RewardedPopupButtonPurchaseType::Multiple:
      if (auto* b = unlockRewardButton.get()) _buttons.Connect(b->ButtonRef(), [this] { OnRewardedButtonPressed(); });
      Show(unlockRewardButton, true);
      Show(rewardedButton, false);
      ShowCounter();
      _hasButton = true;
      break;
    case RewardedPopupButtonPurchaseType::None:
      Show(rewardedButton, false);
      Show(unlockRewardButton, false);
      // _hasButton records only whether an ad button is offered; the choice of the direct button
      // below depends on it.
      _hasButton = false;
      break;
  }
  Show(directButton, false);
  if (CanPurchaseWithMoney()) {
    Show(priceButton, true);
    if (auto* b = priceButton.get()) _buttons.Connect(b->ButtonRef(), [this] { PurchaseWithMoney(); });
  } else {
    // The direct button is the last resort: it appears only when the card offers neither ads nor
    // money. Type None with CanPurchaseWithMoney() false shows it, while Single with false leaves
    // just the rewarded button.
    if (!_hasButton) {
      Show(directButton, true);
      if (auto* b = directButton.get()) _buttons.Connect(b->ButtonRef(), [this] { PurchaseDirect(); });
    }
    Show(priceButton, false);
  }
}

void CardBase::Show(const engine::Ref<PopupButtonBase>& button, bool shown) {
  if (auto* b = button.get()) b->SetShown(shown);
}

void CardBase::ShowCounter() {
  if (auto* unlock = unlockRewardButton.get()) unlock->ChangeCounter(_currentWatchedRewardedCount, RewardedCountToUnlock());
}

void CardBase::UpdatePurchaseButton() {
  auto* price = priceButton.get();
  if (price == nullptr) return;
  // The base TryPurchase() returns false, so the button stays disabled until a subclass overrides
  // it. It runs on every refresh, so an override has to answer the question without spending
  // anything.
  price->SetInteractable(TryPurchase());
  price->ChangeButtonText(std::to_string(PriceValue()));
}

void CardBase::UpdateCard() { UpdatePurchaseButton(); }

std::string CardBase::GetCardName() { return gameObject().name(); }

// No money is taken here; a subclass that sells for money has to do the charging in its override.
void CardBase::PurchaseWithMoney() { OnClaimed(); }
void CardBase::PurchaseDirect() { OnClaimed(); }

std::unique_ptr<IAdReward> CardBase::MakeAdReward() { return std::make_unique<OfferCardAdReward<CardBase>>(*this); }

void CardBase::OnRewardedButtonPressed() {
  if (AdsManager* ads = AdsManager::Instance()) {
    // One request at a time: the new adapter replaces (and withdraws) the previous one.
    _adReward = MakeAdReward();
    // The manager is handed a reference while the card keeps ownership, so the adapter lives until
    // the next request or OnDestroy().
    ads->PlayRewardedAd(*_adReward);
    return;
  }
  // With no ads manager the press counts as a finished ad: one step of the counter for Multiple, a
  // full claim otherwise.
  if (RewardedPopupButtonPurchaseType_ == RewardedPopupButtonPurchaseType::Multiple) {
    OnUnlockRewardedFinished();
  } else {
    OnRewardedFinished();
  }
}

int32_t CardBase::GetRemainingAdCount() const {
  // With 3 ads needed and 1 watched this gives 2; the clamp keeps it at 0 when more were watched
  // than are needed.
  return std::max(0, RewardedCountToUnlock() - _currentWatchedRewardedCount);
}

void CardBase::OnUnlockRewardedFinished() {
  PlaySuccessFx("");
  ++_currentWatchedRewardedCount;
  if (GetRemainingAdCount() == 0) {
    // Reset before the claim hooks run, so they and the refresh see a new round. With 3 needed,
    // the third ad gets here and the counter then reads 0 again; with 0 needed, the first ad
    // already claims.
    _currentWatchedRewardedCount = 0;
    OnUnlockRewardedClaimed();
    OnClaimed();
  }
  ShowCounter();
}

void CardBase::OnRewardedFinished() { OnClaimed(); }

void CardBase::OnClaimed() {
  PlaySuccessFx("");
  UpdateCard();
}

void CardBase::OnUnlockRewardFailed() {
  PlayFailFx();
  UpdateCard();
}

void CardBase::OnRewardedFailed() {
  PlayFailFx();
  UpdateCard();
}

void CardBase::PlaySuccessFx(const std::string& targetClipKey) {
  if (targetClipKey.empty()) return;
  auto* gameManager = KelvorCore::Scripts::Singleton::Get<Game::Scripts::Managers::GameManager>();
  if (gameManager == nullptr) return;
  if (auto* audio = gameManager->GetAudioManager()) audio->PlayUIAudio(targetClipKey);
}

void CardBase::PlayFailFx() {
  auto* gameManager = KelvorCore::Scripts::Singleton::Get<Game::Scripts::Managers::GameManager>();
  if (gameManager == nullptr) return;
  if (auto* haptic = gameManager->GetHapticManager()) haptic->GiveFailureHaptic();
}

}  // namespace KelvorCore::GenericSystems
