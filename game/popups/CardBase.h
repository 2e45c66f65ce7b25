#pragma once
// A panel that sells one thing. It decides which of its buttons to show (price: pay with money;
// direct: take it free; rewarded: one ad; unlock: several counted ads), runs the purchase,
// counts watched ads and refreshes itself. Subclasses say what is sold and what a claim does.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/data/Registration.h"
#include "engine/ui/ButtonConnections.h"
#include "game/monetization/OfferCardAdReward.h"
#include "game/monetization/RewardedPopupButtonPurchaseType.h"
#include "game/popups/PopupButtonBase.h"
#include "game/popups/UnlockRewardButton.h"

namespace KelvorCore::Scripts {
class ScoreManager;
}

namespace KelvorCore::GenericSystems {

using Game::GenericSystems::MonetizationSystems::RewardedPopupButtonPurchaseType;

class CardBase : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(CardBase);

  engine::Ref<RewardedButtonBase> rewardedButton;
  engine::Ref<UnlockRewardButton> unlockRewardButton;
  engine::Ref<PricePopupButton> priceButton;
  engine::Ref<DirectPopupButton> directButton;

  RewardedPopupButtonPurchaseType RewardedPopupButtonPurchaseType_ = RewardedPopupButtonPurchaseType::Single;
  bool _hasButton = false;
  int32_t _currentWatchedRewardedCount = 0;

  RewardedPopupButtonPurchaseType RewardedPurchaseType() const { return RewardedPopupButtonPurchaseType_; }

  virtual bool CanPurchaseWithMoney() const { return true; }
  virtual int32_t RewardedCountToUnlock() const { return 0; }
  virtual int32_t PriceValue() const { return 0; }
  virtual void SetCard();
  virtual void SetButtons();
  virtual void UpdateCard();
  virtual std::string GetCardName();
  virtual void PurchaseWithMoney();
  virtual void PurchaseDirect();
  virtual void OnRewardedButtonPressed();
  virtual void OnUnlockRewardedFinished();
  virtual void OnUnlockRewardedClaimed() {}
  virtual void OnUnlockRewardFailed();
  virtual void OnRewardedFinished();
  virtual void OnClaimed();
  virtual void OnRewardedFailed();
  virtual bool TryPurchase() { return false; }
  virtual int32_t GetRemainingAdCount() const;
  virtual void PlaySuccessFx(const std::string& targetClipKey);
  virtual void PlayFailFx();

  // The price button: interactable exactly when TryPurchase(), showing PriceValue().
  void UpdatePurchaseButton();

  // The game's money; nullptr without a game manager. Transient.
  static KelvorCore::Scripts::ScoreManager* Money();

 protected:
  void OnDestroy() override;
  // The ad adapter for this card; subclasses give their own kind.
  virtual std::unique_ptr<Game::GenericSystems::MonetizationSystems::IAdReward> MakeAdReward();
  void ShowCounter();
  static void Show(const engine::Ref<PopupButtonBase>& button, bool shown);
  template <class B>
  static void Show(const engine::Ref<B>& button, bool shown) {
    if (auto* b = button.get()) b->SetShown(shown);
  }

  engine::ui::ButtonConnections _buttons;

 private:
  std::unique_ptr<Game::GenericSystems::MonetizationSystems::IAdReward> _adReward;
};

// A card for start upgrades; it adds nothing to the base.
class StartCard final : public CardBase {
 public:
  KV_COMPONENT_TYPE(StartCard);
};

// A tag on cooldown card layouts.
class CooldownCard final : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(CooldownCard);
};

}  // namespace KelvorCore::GenericSystems
