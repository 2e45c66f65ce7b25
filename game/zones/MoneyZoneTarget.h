#pragma once
// A zone target that pays with the player's money: registered while enabled, it counts as
// standing in a zone when it has not moved since the last physics step and has at least one
// coin, so an empty purse never fills a zone. Bind a zone's onTakeOneCostEvent to PayOneUnit to
// take the coin.
#include "engine/core/Behaviour.h"
#include "engine/data/Registration.h"
#include "engine/math/Vector3.h"
#include "game/zones/IZoneTarget.h"

namespace KelvorCore::GenericSystems {

class MoneyZoneTarget : public engine::Behaviour, public IZoneTarget {
 public:
  KV_COMPONENT_TYPE(MoneyZoneTarget);

  // Moves shorter than this per physics step count as standing still (world units).
  float stillDistance = 0.001f;

  int32_t InstanceID() const override;
  bool IsStationary() const override;
  // The money of the score manager (0 without one).
  int32_t GetSpendableAmount() const override;
  IZoneMoney* RequestSpendable() override;

  // Takes one coin of the player's money.
  void PayOneUnit();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  struct Coin : IZoneMoney {};
  Coin _coin;
  engine::Vector3 _lastPosition;
  bool _still = false;
};

}  // namespace KelvorCore::GenericSystems
