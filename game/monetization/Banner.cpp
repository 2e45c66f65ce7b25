/*
 * Keeps a banner's object in step with the ads switch: Start subscribes to the manager's event or,
 * with ads already off, deactivates the object at once.
 */
#include "game/monetization/Banner.h"

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "game/monetization/AdsManager.h"

namespace Game::GenericSystems::MonetizationSystems {

KV_COMPONENT(Banner, "Banner", KV_FIELD(canvasScaler), KV_METHOD(DisableBanner))

void Banner::Start() {
  if (AdsManager* ads = AdsManager::Instance()) {
    if (!ads->IsAdsDisabled) {
      _onAdsDisabled = ads->OnAdsDisabled.Subscribe([this] { DisableBanner(); });
    } else {
      gameObject().SetActive(false);
    }
  }
  if (auto* canvas = canvasScaler.get()) canvas->referencePixelsPerUnit = kReferencePixelsPerUnit;
}

void Banner::DisableBanner() {
  AdsManager* ads = AdsManager::Instance();
  // Reads the flag again, so IsAdsDisabled must be set before the event is raised; otherwise the
  // object stays active and, unsubscribed below, misses later raises.
  gameObject().SetActive(ads == nullptr || !ads->IsAdsDisabled);
  if (ads != nullptr) ads->OnAdsDisabled.Unsubscribe(_onAdsDisabled);
  _onAdsDisabled = {};
}

void Banner::OnDestroy() {
  if (AdsManager* ads = AdsManager::Instance()) ads->OnAdsDisabled.Unsubscribe(_onAdsDisabled);
}

}  // namespace Game::GenericSystems::MonetizationSystems
