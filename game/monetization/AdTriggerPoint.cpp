/*
 * Turns a target's entry into a polling coroutine that waits for the ads manager to allow an
 * interstitial. The flag _isPlayerTriggered links the three parts: entry sets it and starts the
 * routine, exit clears it, and the routine ends once it finds it cleared.
 */
#include "game/monetization/AdTriggerPoint.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "game/monetization/AdsManager.h"
#include "game/monetization/DefaultValueKeys.h"
#include "game/monetization/IInterAdTriggerTarget.h"
#include "game/monetization/MonetizationRemoteKeys.h"
#include "game/monetization/PublisherExtension.h"

namespace Game::GenericSystems::MonetizationSystems {

KV_COMPONENT(AdTriggerPoint, "AdTriggerPoint")

namespace {
bool IsTarget(const engine::Collider& other) { return other.gameObject().GetComponent<IInterAdTriggerTarget>() != nullptr; }
}  // namespace

bool AdTriggerPoint::EnableInterAds() const {
  return PublisherExtension::GetRemoteBool(MonetizationRemoteKeys::EnableInterAdOnAdTriggerPoint,
                                           DefaultValueKeys::EnableInterAdOnAdTriggerPoint);
}

void AdTriggerPoint::OnTriggerEnter(engine::Collider& other) {
  // The remote switch is read at entry only; a routine already running does not look at it again.
  if (!EnableInterAds() || !IsTarget(other) || _isPlayerTriggered) return;
  _isPlayerTriggered = true;
  StartCoroutine(CheckRoutine());
}

void AdTriggerPoint::OnTriggerExit(engine::Collider& other) {
  if (IsTarget(other)) _isPlayerTriggered = false;
}

engine::Routine AdTriggerPoint::CheckRoutine() {
  for (;;) {
    if (!_isPlayerTriggered) co_return;
    AdsManager* ads = AdsManager::Instance();
    if (ads != nullptr && ads->CanTriggerInterAd()) {
      ads->PlayInterAd();
      // Cleared so that the next entry can start a new request.
      _isPlayerTriggered = false;
      co_return;
    }
    // No time limit: the wait goes on in half-second steps while the target stays inside.
    co_await engine::WaitSeconds(kCheckIntervalSeconds);
  }
}

}  // namespace Game::GenericSystems::MonetizationSystems
