/*
 * Lets an object pay into zones from the score manager's score. While enabled it is listed in
 * ZoneTargetHelper under its game object's instance id, and each physics step refreshes the
 * standing-still flag. The score is read anew at each query, so no amount is cached here.
 */
#include "game/zones/MoneyZoneTarget.h"

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "game/frame/ScoreManager.h"
#include "game/frame/Singleton.h"
#include "game/zones/ZoneTargetHelper.h"

namespace KelvorCore::GenericSystems {

KV_COMPONENT(MoneyZoneTarget, "MoneyZoneTarget", KV_FIELD(stillDistance), KV_METHOD(PayOneUnit))

int32_t MoneyZoneTarget::InstanceID() const { return gameObject().GetInstanceID(); }

void MoneyZoneTarget::OnEnable() {
  // Starting from the present position keeps a move made while disabled from counting as motion in
  // the next step.
  _lastPosition = transform().position();
  _still = false;
  ZoneTargetHelper::AddZoneTarget(*this);
}

void MoneyZoneTarget::OnDisable() { ZoneTargetHelper::RemoveZoneTarget(*this); }

void MoneyZoneTarget::FixedUpdate() {
  const engine::Vector3 position = transform().position();
  // Comparing squares avoids a square root: with stillDistance 0.001 the limit is 0.000001.
  _still = (position - _lastPosition).sqrMagnitude() <= stillDistance * stillDistance;
  _lastPosition = position;
}

bool MoneyZoneTarget::IsStationary() const { return _still && GetSpendableAmount() > 0; }

int32_t MoneyZoneTarget::GetSpendableAmount() const {
  const auto* score = Scripts::Singleton::Get<Scripts::ScoreManager>();
  return score != nullptr ? score->GameScore() : 0;
}

// Hands out the same marker each time and takes no money; PayOneUnit does that.
IZoneMoney* MoneyZoneTarget::RequestSpendable() { return GetSpendableAmount() > 0 ? &_coin : nullptr; }

void MoneyZoneTarget::PayOneUnit() {
  if (auto* score = Scripts::Singleton::Get<Scripts::ScoreManager>()) score->DecreaseScore(1);
}

}  // namespace KelvorCore::GenericSystems
