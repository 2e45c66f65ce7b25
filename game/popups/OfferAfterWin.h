#pragma once
// A layout's special offer after a won level: when the remote switch `remoteKey` is on (off
// unless the remote settings say otherwise), each win opens `offer` in the special-offer popup.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"
#include "game/popups/NewZonePopupOffer.h"

namespace Game::Scripts::Managers {
class UIManager;
}

namespace KelvorCore::GenericSystems {

class OfferAfterWin final : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(OfferAfterWin);

  engine::Ref<DesignerPopupOffer> offer;
  std::string remoteKey = "v0_enable_special_offer_after_win";
  // Seconds after the win, so the win panel is seen first.
  float delay = 1.5f;

  bool IsEnabled() const;
  void OpenOffer();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Ref<Game::Scripts::Managers::UIManager> _ui;
  engine::Subscription _win;
};

}  // namespace KelvorCore::GenericSystems
