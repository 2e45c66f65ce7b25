/*
 * Keeps a slot in line with the runner and lets the game set its spacing through the follow
 * component found in Awake. The movement in FixedUpdate goes on whether or not the slot holds a
 * tray; IsOperating holds back only the two offset setters.
 */
#include "game/runner/CollectableHolderPoint.h"

#include "engine/camera/FollowTarget.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "game/frame/Singleton.h"
#include "game/runner/CollectableStack.h"
#include "game/runner/Player.h"
#include "game/runner/RunnerFollow.h"

namespace Game::Scripts::InGame {

KV_COMPONENT(CollectableHolderPoint, "CollectableHolderPoint", KV_FIELD(followSpeed), KV_FIELD(isFirst),
             KV_FIELD(followDirection))

void CollectableHolderPoint::Awake() { FollowTarget = GetComponent<engine::camera::FollowTarget>(); }

void CollectableHolderPoint::SetCollectedCollectable(CollectableStack* collectable) {
  CollectedCollectable = collectable;
}

void CollectableHolderPoint::AdjustOffsetZ(float value) {
  // A value that arrives while IsOperating is set is dropped, not stored, so the caller must set
  // the spacing again afterwards.
  if (IsOperating) return;
  if (auto* follow = FollowTarget.get()) follow->offset.z = value;
}

void CollectableHolderPoint::AdjustOffsetY(float value) {
  if (IsOperating) return;
  if (auto* follow = FollowTarget.get()) follow->offset.y = value;
}

void CollectableHolderPoint::FixedUpdate() {
  Player* player = RunnerFollow::FindPlayer(_player);
  if (player == nullptr) return;
  // The axis is passed as a number, so the values of Direction (X 0, Y 1, Z 2) must not be
  // reordered.
  RunnerFollow::Step(transform(), player->transform().position(), static_cast<int>(followDirection), followSpeed);
}

}  // namespace Game::Scripts::InGame
