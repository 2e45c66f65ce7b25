/*
 * Sorts what enters the door: a carried tray is passed to the player for merging, an operator is
 * knocked away. The two lookups are independent and both run for each collider. The door does no
 * arithmetic itself; it only hands its two flags to the player.
 */
#include "game/runner/CollectDoor.h"

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/frame/Singleton.h"
#include "game/runner/CollectableStack.h"
#include "game/runner/OperatorBase.h"
#include "game/runner/PlayFx.h"
#include "game/runner/Player.h"
#include "game/runner/TrackContact.h"

namespace Game::Scripts::InGame {

KV_COMPONENT(CollectDoor, "CollectDoor", KV_FIELD(triggerAll), KV_FIELD(isAddDoor))

void CollectDoor::OnTriggerEnter(engine::Collider& other) {
  if (CollectableStack* tray = TrackContact::Find<CollectableStack>(other)) OnTriggered(*tray);
  if (OperatorBase* op = TrackContact::Find<OperatorBase>(other)) op->HitWrong(transform(), true, -5.0f, 1.1f, -2.0f);
}

void CollectDoor::OnTriggered(CollectableStack& collectableStack) {
  if (!collectableStack.IsCollected) return;
  Player* player = KelvorCore::Scripts::Singleton::Get<Player>();
  // Checked before the effect plays, so without a player the door does nothing at all to a tray.
  if (player == nullptr) return;
  PlayFx::DoorInteraction();
  player->CollectToTotal(collectableStack, triggerAll, isAddDoor, false);
  player->SetFriction(5.0f, 5.0f, true);
}

}  // namespace Game::Scripts::InGame
