/*
 * Supplies the claim callback, which captures the offer itself and so must not outlive it; the
 * upgrade runs before the save so that the save includes it.
 */
#include "game/popups/UpgradePopupOffer.h"

#include "game/frame/GameManager.h"
#include "game/frame/Singleton.h"

namespace KelvorCore::GenericSystems {

IPopupOffer::Callback UpgradePopupOffer::OnOfferClaimedAction() {
  return [this] {
    _upgrade.OnUpgraded();
    if (auto* gameManager = KelvorCore::Scripts::Singleton::Get<Game::Scripts::Managers::GameManager>()) {
      gameManager->SaveActiveSaveData();
    }
  };
}

}  // namespace KelvorCore::GenericSystems
