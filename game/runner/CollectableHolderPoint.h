#pragma once
// A slot of the runner's tray column or of its macaron pile. Every physics step the slot takes
// the runner's coordinate on its followDirection axis (at most followSpeed x step time away);
// the follow component on the same object does the trailing: it keeps the slot at its target
// plus an offset, of which the game writes only the spacing (z for trays, y for macarons).
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/EnumNames.h"
#include "engine/data/Registration.h"

namespace engine::camera {
class FollowTarget;
}

namespace Game::Scripts::InGame {

class CollectableStack;
class Player;

enum class Direction : uint8_t { X = 0, Y = 1, Z = 2 };
KV_ENUM_NAMES(Direction, X, Y, Z)

class CollectableHolderPoint : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(CollectableHolderPoint);

  // Designer values.
  float followSpeed = 1000.0f;  // world units per second
  bool isFirst = false;         // kept for layouts
  Direction followDirection = Direction::X;

  // The follow component of this object, found at creation; empty without one.
  engine::Ref<engine::camera::FollowTarget> FollowTarget;
  // The tray on this slot; empty when free.
  engine::Ref<CollectableStack> CollectedCollectable;
  // An operator is being merged here: the spacing stays as it is.
  bool IsOperating = false;

  void SetCollectedCollectable(CollectableStack* collectable);
  // Sets the follow offset's z (the spacing to the slot before) unless IsOperating.
  void AdjustOffsetZ(float value);
  // Sets the follow offset's y (macaron piles) unless IsOperating.
  void AdjustOffsetY(float value);

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  engine::Ref<Player> _player;
};

}  // namespace Game::Scripts::InGame
