/*
 * Sets up the scene around the runner when the holder starts, and passes stop and go on to the
 * forward mover. Start points the cameras at the follow node, hides the bonus collider and sets
 * the ground height of the physics world. Each reference is tested before use, so a holder with
 * some of them unset still does the rest.
 */
#include "game/runner/PlayerHolder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/frame/Singleton.h"
#include "game/runner/Player.h"
#include "game/runner/PlayerForwardMovement.h"
#include "game/services/CameraManager.h"

namespace Game::Scripts::InGame {

KV_COMPONENT(PlayerHolder, "PlayerHolder", KV_FIELD(bonusStopHeight), KV_FIELD(cameraFollow),
             KV_FIELD(forwardMovement), KV_FIELD(elevateSpeed), KV_FIELD(player), KV_FIELD(playerBonusTrigger),
             KV_FIELD(pitFloorHeight), KV_METHOD(StartMoving), KV_METHOD(StopMoving))

engine::Transform* PlayerHolder::CameraFollow() const { return cameraFollow.get(); }
PlayerForwardMovement* PlayerHolder::ForwardMovement() const { return forwardMovement.get(); }
engine::GameObject* PlayerHolder::PlayerBonusTrigger() const { return playerBonusTrigger.get(); }

void PlayerHolder::Start() {
  if (engine::Transform* follow = cameraFollow.get()) {
    _cameraFollowInitalLocalPos = follow->localPosition();
    if (auto* cameras = KelvorCore::Scripts::Singleton::Get<KelvorCore::Scripts::CameraManager>()) {
      cameras->SetAllFollowTarget(follow);
    }
  }
  if (engine::GameObject* bonus = playerBonusTrigger.get()) bonus->SetActive(false);
  if (engine::PhysicsWorld* world = engine::PhysicsWorld::Current()) {
    // Changes one field of the current settings and writes the whole set back, which keeps the
    // other physics values as they were.
    engine::PhysicsSettings settings = world->settings();
    if (settings.groundHeight != pitFloorHeight) {
      settings.groundHeight = pitFloorHeight;
      world->SetSettings(settings);
    }
  }
}

// Only the flag changes: the mover keeps its current speed while stopped and goes on from it,
// without a new ramp from zero.
void PlayerHolder::StartMoving() {
  if (PlayerForwardMovement* mover = forwardMovement.get()) mover->SetCanMoveForward(true);
}

void PlayerHolder::StopMoving() {
  if (PlayerForwardMovement* mover = forwardMovement.get()) mover->SetCanMoveForward(false);
}

}  // namespace Game::Scripts::InGame
