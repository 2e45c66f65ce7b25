#pragma once
// An offer a popup or card can sell: its name, image, how it is bought (ads, money or free) and
// what happens on each outcome. A callback may be empty (nothing to do).
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "game/monetization/RewardedPopupButtonPurchaseType.h"

namespace KelvorCore::GenericSystems {

using Game::GenericSystems::MonetizationSystems::RewardedPopupButtonPurchaseType;

class IPopupOffer {
 public:
  using Callback = std::function<void()>;
  virtual ~IPopupOffer() = default;
  virtual std::string GetOfferName() = 0;
  virtual std::string GetOfferSprite() = 0;
  virtual Callback OnOfferDeclinedAction() = 0;
  virtual Callback OnOfferClaimedAction() = 0;
  virtual Callback OnOfferRewardedFinishedAction() = 0;
  virtual Callback OnOfferUnlockRewardedEndAction() = 0;
  // The offer's own scene object, or nullptr. Transient.
  virtual engine::GameObject* GetMySceneObject() = 0;
  virtual int32_t GetDuration() = 0;
  virtual RewardedPopupButtonPurchaseType GetRewardedPopupPurchaseType() = 0;
  virtual int32_t GetRewardedCountToUnlock() = 0;
  virtual bool CanPurchaseWithMoney() = 0;
  virtual int32_t GetPurchaseMoneyAmount() = 0;
};

}  // namespace KelvorCore::GenericSystems
