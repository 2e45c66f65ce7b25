#pragma once
// The special-offer popup: one offer card made from its template under spawnRoot, bound to the
// offer; claiming the card closes the popup, closing it declines the offer. While open the card's
// price button follows the money.
#include <memory>

#include "engine/data/AssetRef.h"
#include "engine/ui/Text.h"
#include "game/popups/IPopupOffer.h"
#include "game/popups/OfferCard.h"
#include "game/popups/PopupBase.h"

namespace KelvorCore::GenericSystems {

class OfferPopupBase : public PopupBase {
 public:
  KV_COMPONENT_TYPE(OfferPopupBase);

  engine::Ref<engine::GameObject> spawnRoot;
  engine::Ref<OfferCard> offerCardTemplate;
  engine::Ref<engine::ui::Text> titleTextField;
  engine::Ref<engine::ui::Text> titleTextFieldShadow;

  // The shown offer; it must outlive the popup unless the popup adopted it.
  IPopupOffer* CurrentPopupOffer = nullptr;
  engine::Ref<OfferCard> CurrentCard;

  virtual void SetUpgrade(IPopupOffer& offer);
  // Shows an offer the popup keeps for as long as it lives.
  void AdoptOffer(std::unique_ptr<IPopupOffer> offer);
  void OnCloseButtonClicked() override;
  void OnPopupOpened() override;
  void OnPopupClosed() override;

 private:
  void RefreshCard();
  std::unique_ptr<IPopupOffer> _ownedOffer;
};

// The offer popup of the game's layouts; nothing added.
class SpecialOfferPopup final : public OfferPopupBase {
 public:
  KV_COMPONENT_TYPE(SpecialOfferPopup);
};

}  // namespace KelvorCore::GenericSystems
