#pragma once
// An object opener for zones opened by a rewarded advertisement: the ad result arrives through
// the entry points below, each raising its scene event.
#include "engine/data/SceneEvent.h"
#include "game/zones/ZoneObjectOpener.h"

namespace KelvorCore::GenericSystems {

class ZoneObjectOpenerAdReward : public ZoneObjectOpener {
 public:
  KV_COMPONENT_TYPE(ZoneObjectOpenerAdReward);

  engine::SceneEvent<> onComplete;
  engine::SceneEvent<> onFailed;
  engine::SceneEvent<> onSkipped;

  // Both raise onComplete, then open the objects.
  void CheckAd();
  void OnReward();
  void OnRewardFailed() { onFailed.Invoke(); }
  void OnRewardSkipped() { onSkipped.Invoke(); }
  // Kept for layouts that bind it; it has no effect.
  void AdEvent() {}
};

}  // namespace KelvorCore::GenericSystems
