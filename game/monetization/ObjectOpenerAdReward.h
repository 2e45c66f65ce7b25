#pragma once
// Opens and closes scene objects as the reward of a watched rewarded ad (a locked gate, a bonus
// prop). A button calls CheckAd; the offer goes away after its reward, or when the ad fails or
// is skipped, unless it is kept (dontDestroyObject).
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"
#include "engine/data/SceneEvent.h"
#include "game/monetization/IAdReward.h"

namespace Game::GenericSystems::MonetizationSystems {

class ObjectOpenerAdReward final : public engine::Behaviour, public IAdReward {
 public:
  KV_COMPONENT_TYPE(ObjectOpenerAdReward);

  std::string rewardName;
  bool destroyOnPurchase = true;
  std::vector<engine::Ref<engine::GameObject>> openOnPurchase;
  std::vector<engine::Ref<engine::GameObject>> closeOnPurchase;
  engine::SceneEvent<> OnComplete;
  engine::SceneEvent<> OnFailed;
  engine::SceneEvent<> OnSkipped;
  bool dontDestroyObject = false;

  // Asks the ads manager for a rewarded ad; without one grants the reward at once.
  void CheckAd();

  void OnReward() override;
  void OnRewardFailed() override;
  void OnRewardSkipped() override;
  std::string GetRewardName() override { return rewardName; }
  float GetRewardAmount() override { return 0.0f; }

 protected:
  void OnDestroy() override;
};

}  // namespace Game::GenericSystems::MonetizationSystems
