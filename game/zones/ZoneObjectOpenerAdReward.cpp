/*
 * Joins the ad result to the base class's object lists: a reward raises onComplete and opens the
 * objects, while a failure or skip raises its own event and switches nothing itself.
 */
#include "game/zones/ZoneObjectOpenerAdReward.h"

#include "engine/data/ComponentRegistry.h"

namespace KelvorCore::GenericSystems {

KV_COMPONENT(ZoneObjectOpenerAdReward, "ZoneObjectOpenerAdReward", KV_BASE(ZoneObjectOpener), KV_FIELD(onComplete),
             KV_FIELD(onFailed), KV_FIELD(onSkipped), KV_METHOD(CheckAd), KV_METHOD(OnReward),
             KV_METHOD(OnRewardFailed), KV_METHOD(OnRewardSkipped), KV_METHOD(AdEvent))

void ZoneObjectOpenerAdReward::CheckAd() { OnReward(); }

void ZoneObjectOpenerAdReward::OnReward() {
  // Listeners run before this call switches the objects.
  onComplete.Invoke();
  OpenObjects();
}

}  // namespace KelvorCore::GenericSystems
