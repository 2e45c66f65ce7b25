/*
 * Feeds fixed offer values to the special-offer popup. RegisterAction has to run before the popup
 * asks for the callbacks, or it gets empty ones.
 */
#include "game/popups/TestPopupOffer.h"

#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "game/popups/PopupManager.h"

namespace KelvorCore::GenericSystems {

KV_COMPONENT(TestPopupOffer, "TestPopupOffer", KV_METHOD(RegisterAction), KV_METHOD(OpenTestOffer))

void TestPopupOffer::RegisterAction() {
  _declined = [this] { engine::Log::Info("<color=red>Declined</color>", this); };
  _claimed = [this] { engine::Log::Info("<color=green>Claimed</color>", this); };
}

void TestPopupOffer::OpenTestOffer() {
  // Without a popup manager nothing opens.
  if (auto* manager = PopupManager::Instance()) manager->OpenSpecialOfferPopup(*this);
}

}  // namespace KelvorCore::GenericSystems
