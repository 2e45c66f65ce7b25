/*
 * Walks a soldier to its slot and hands its death to its army when it has one.
 */
#include "game/hazards/FormationTarget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "game/hazards/ArmyBase.h"

namespace Game::Scripts::InGame {

KV_COMPONENT(FormationTarget, "FormationTarget", KV_FIELD(moveSpeed), KV_METHOD(Kill))

void FormationTarget::Update() {
  if (!CanMove) return;
  // At speed 8 a 0.02 s frame covers 0.16 units, and MoveTowards stops on the slot instead of
  // overshooting.
  transform().SetPosition(
      engine::Vector3::MoveTowards(transform().position(), FollowPos, engine::Time::deltaTime() * moveSpeed));
}

void FormationTarget::Kill() {
  if (ArmyBase* army = Army.get()) {
    army->Kill(*this);
  } else {
    // Without a live army the soldier removes its own object.
    engine::Destroy(&gameObject());
  }
}

}  // namespace Game::Scripts::InGame
