#pragma once
// What grants a reward for a watched rewarded ad. The ads manager keeps the last requester and
// tells it the ad's result: watched to the end, failed, or closed early.
#include <string>

namespace Game::GenericSystems::MonetizationSystems {

class IAdReward {
 public:
  virtual ~IAdReward() = default;
  virtual void OnReward() = 0;
  virtual void OnRewardFailed() = 0;
  virtual void OnRewardSkipped() = 0;
  // The reward's name in reports ("RW_Revive", "RW_Spin").
  virtual std::string GetRewardName() = 0;
  virtual float GetRewardAmount() = 0;
};

}  // namespace Game::GenericSystems::MonetizationSystems
