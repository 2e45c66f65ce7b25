#pragma once
// A small offer window with its own buttons (no card): the offer's image, name and duration, and
// one way to take it: money, free, one ad or several counted ads. The ad buttons grant at once
// (this popup requests no advertisement). Claiming closes it, closing it declines the offer, and
// while open the price button follows the money.
#include <cstdint>

#include "engine/core/Event.h"
#include "engine/ui/ButtonConnections.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/popups/IPopupOffer.h"
#include "game/popups/PopupBase.h"
#include "game/popups/PopupButtonBase.h"
#include "game/popups/UnlockRewardButton.h"

namespace KelvorCore::GenericSystems {

class MiniOfferPopup : public PopupBase {
 public:
  KV_COMPONENT_TYPE(MiniOfferPopup);

  engine::Ref<RewardedButtonBase> rewardedButton;
  engine::Ref<UnlockRewardButton> unlockRewardButton;
  engine::Ref<PricePopupButton> priceButton;
  engine::Ref<PopupButtonBase> normalButton;
  engine::Ref<engine::ui::Image> offerImage;
  engine::Ref<engine::ui::Text> offerNameTextField;
  engine::Ref<engine::ui::Text> offerDurationTextField;
  engine::Ref<engine::ui::Text> priceTextField;

  bool IsRewardedButtonTypeUnlock = false;
  engine::Event<> OnOfferClaimed;
  // The shown offer; it must outlive the popup (designer offers live in the scene).
  IPopupOffer* CurrentPopupOffer = nullptr;
  RewardedPopupButtonPurchaseType RewardedPopupButtonPurchaseType_ = RewardedPopupButtonPurchaseType::None;
  int32_t _currentWatchedRewardedCount = 0;
  bool _hasButton = false;

  virtual void SetOffer(IPopupOffer& offer);
  void OnPopupOpened() override;
  void OnCloseButtonClicked() override;
  void UnregisterEvents() override;

  // The button handlers (public so a layout or test can drive them like a press).
  void PurchaseWithMoney();
  void PurchaseDirect();
  void OnRewardedButtonPressed();
  int32_t GetRemainingAdCount() const;

 private:
  void SetButtons() override;
  void UpdatePurchaseButton();
  void ShowCounter();
  void OnUnlockRewardedFinished();
  void Claim();

  engine::ui::ButtonConnections _offerButtons;
  engine::Subscription _closeOnClaim;
};

}  // namespace KelvorCore::GenericSystems
