#pragma once
// A card that sells an offer: shows its image, name and duration and buys it the offer's way.
// Paying with money charges the offer's amount.
#include "engine/core/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/popups/CardBase.h"
#include "game/popups/IPopupOffer.h"

namespace KelvorCore::GenericSystems {

class OfferCard : public CardBase {
 public:
  KV_COMPONENT_TYPE(OfferCard);

  engine::Ref<engine::ui::Image> offerImage;
  engine::Ref<engine::ui::Text> offerNameTextField;
  engine::Ref<engine::ui::Text> offerDurationTextField;
  engine::Event<> OnOfferClaimed;
  // The bound offer; it must outlive the card (the popup that shows both sees to it).
  IPopupOffer* CurrentPopupOffer = nullptr;

  bool CanPurchaseWithMoney() const override;
  int32_t RewardedCountToUnlock() const override;
  int32_t PriceValue() const override;
  void SetCard() override { CardBase::SetCard(); }
  void SetOffer(IPopupOffer& targetPopupOffer);
  void PurchaseWithMoney() override;
  void PurchaseDirect() override;
  void OnRewardedFinished() override;
  void OnUnlockRewardedFinished() override;
  void OnClaimed() override;
  bool TryPurchase() override;
  void ChangeOfferImage(const std::string& sprite);
  void ChangeOfferNameText(const std::string& text);
};

}  // namespace KelvorCore::GenericSystems
