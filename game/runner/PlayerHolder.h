#pragma once
// The runner's parent object: moved forward by its PlayerForwardMovement, it carries the point
// the cameras follow and the bonus collider of the finish stage; the runner (Player) below it is
// steered sideways in local x.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Game::Scripts::InGame {

class Player;
class PlayerForwardMovement;

class PlayerHolder : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(PlayerHolder);

  // Designer values.
  float bonusStopHeight = 0.0f;
  engine::Ref<engine::Transform> cameraFollow;
  engine::Ref<PlayerForwardMovement> forwardMovement;
  float elevateSpeed = 0.0f;  // kept for layouts
  engine::Ref<Player> player;
  // The bonus collider's object; inactive until the bonus is prepared.
  engine::Ref<engine::GameObject> playerBonusTrigger;
  // World y of the ground plane that dynamic bodies bounce on while this runner plays: a tray
  // that falls into a gap drops to the pit floor instead of resting at track level.
  float pitFloorHeight = -3.0f;

  float BonusYOffset = 0.0f;

  float BonusStopHeight() const { return bonusStopHeight; }
  // Transient pointers; nullptr when unset.
  engine::Transform* CameraFollow() const;
  PlayerForwardMovement* ForwardMovement() const;
  engine::GameObject* PlayerBonusTrigger() const;
  engine::Vector3 CameraFollowInitalLocalPos() const { return _cameraFollowInitalLocalPos; }

  void StartMoving();
  void StopMoving();

 protected:
  void Start() override;

 private:
  engine::Vector3 _cameraFollowInitalLocalPos;
};

}  // namespace Game::Scripts::InGame
