/*
 * Waits for the UI manager's win event and, if the remote switch is on, opens the offer after the
 * delay. Start subscribes, OnDestroy unsubscribes.
 */
#include "game/popups/OfferAfterWin.h"

#include "engine/data/ComponentRegistry.h"
#include "game/frame/Singleton.h"
#include "game/frame/UIManager.h"
#include "game/monetization/PublisherExtension.h"
#include "game/popups/PopupManager.h"

namespace KelvorCore::GenericSystems {

KV_COMPONENT(OfferAfterWin, "OfferAfterWin", KV_FIELD(offer), KV_FIELD(remoteKey), KV_FIELD(delay),
             KV_METHOD(OpenOffer))

bool OfferAfterWin::IsEnabled() const {
  return Game::GenericSystems::MonetizationSystems::PublisherExtension::GetRemoteBool(remoteKey, false);
}

void OfferAfterWin::Start() {
  auto* ui = KelvorCore::Scripts::Singleton::Get<Game::Scripts::Managers::UIManager>();
  if (ui == nullptr) return;
  _ui = engine::Ref<Game::Scripts::Managers::UIManager>(ui);
  _win = ui->OnWinCase.Subscribe([this](engine::Object&, const KelvorCore::Scripts::EventArgs&) {
    // The switch is read at each win, not in Start, so a remote value that arrives later still
    // counts.
    if (IsEnabled()) Invoke(&OfferAfterWin::OpenOffer, delay);
  });
}

void OfferAfterWin::OnDestroy() {
  // The handler captures this, so it must not stay subscribed once the component is gone.
  if (auto* ui = _ui.get()) ui->OnWinCase.Unsubscribe(_win);
}

void OfferAfterWin::OpenOffer() {
  auto* manager = PopupManager::Instance();
  auto* target = offer.get();
  if (manager == nullptr || target == nullptr) return;
  manager->OpenSpecialOfferPopup(*target);
}

}  // namespace KelvorCore::GenericSystems
