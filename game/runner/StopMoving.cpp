/*
 * Follows a contact from the touching collider to the runner, its holder and the forward mover,
 * then withdraws the mover's permission to advance. Contacts that lead to no runner are ignored.
 */
#include "game/runner/StopMoving.h"

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/runner/Player.h"
#include "game/runner/PlayerForwardMovement.h"
#include "game/runner/PlayerHolder.h"

namespace Game::Scripts::InGame {

KV_COMPONENT(StopMoving, "StopMoving")

void StopMoving::OnTriggerEnter(engine::Collider& other) {
  Player* player = other.gameObject().GetComponent<Player>();
  if (player == nullptr) {
    // The collider may be a child of the runner's body, so the body's object is tried next.
    if (engine::Rigidbody* body = other.attachedRigidbody()) player = body->gameObject().GetComponent<Player>();
  }
  if (player == nullptr) return;
  PlayerHolder* holder = player->PlayerHolder();
  if (holder == nullptr) return;
  if (PlayerForwardMovement* mover = holder->ForwardMovement()) mover->SetCanMoveForward(false);
}

}  // namespace Game::Scripts::InGame
