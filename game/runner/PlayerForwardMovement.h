#pragma once
// Drives the runner forward: once the level has been started by its first touch it moves the
// runner's holder along world +z every physics step, with a speed that ramps up at 10 units/s²
// to forwardSpeed, can be set back (even below zero) by stuns and is reduced by a temporary
// friction. A step never moves more than 1 world unit forward. Sideways motion is the swerve
// controller's, on the runner below the holder. Allocates nothing per step.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"
#include "game/input/TouchEventArgs.h"

namespace KelvorCore::Scripts {
class HorizontalSwerveInputController;
class InputManager;
}  // namespace KelvorCore::Scripts

namespace Game::Scripts::Managers {
class UIManager;
}

namespace Game::Scripts::InGame {

class Player;

class PlayerForwardMovement : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(PlayerForwardMovement);

  static constexpr float kAcceleration = 10.0f;  // world units per second per second
  static constexpr float kMaxStep = 1.0f;        // world units per physics step

  // Designer values.
  float forwardSpeed = 10.0f;  // world units per second
  float maxMoveSpeed = 0.0f;   // kept for layouts

  bool playerCanMoveForward = false;
  float currentMoveSpeed = 0.0f;  // may be negative after a stun
  bool IsInputDisabled = true;
  KelvorCore::Scripts::TouchEventArgs touchEventArgs{{0.0f, 0.0f}, 0.0f};
  bool IsFirstTouchHappened = false;

  float ForwardSpeed() const { return forwardSpeed; }
  // The registry's instances (nullptr when absent). Transient.
  Managers::UIManager* UiManager() const;
  KelvorCore::Scripts::InputManager* inputManager() const;
  Player* player() const;
  KelvorCore::Scripts::HorizontalSwerveInputController* horizontalSwerveInputController() const;

  // Takes percentile % of forwardSpeed off the speed; with backToZeroFriction it decays to 0 at
  // backToSpeed units/s². Replaces any earlier friction.
  void SetFriction(float percentile, float backToSpeed, bool backToZeroFriction);
  void SetCurrentSpeed(float speed) { currentMoveSpeed = speed; }
  void SetForwardSpeed(float speed) { forwardSpeed = speed; }
  void SetCanMoveForward(bool canMove) { playerCanMoveForward = canMove; }
  float GetSpeed() const { return forwardSpeed; }
  float Friction() const { return _friction; }

  void MoveStarted(engine::Object& sender, const KelvorCore::Scripts::TouchEventArgs& args);
  void MovePerforming(engine::Object& sender, const KelvorCore::Scripts::TouchEventArgs& args);
  void MoveReleased(engine::Object& sender, const KelvorCore::Scripts::TouchEventArgs& args);
  // The UI manager's start of the run; once per level.
  void OnFirstTouch();

 protected:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void UnsubscribeTouches();

  float _backToFrictionSpeed = 5.0f;
  bool _canBackToZeroFriction = false;
  float _friction = 0.0f;
  engine::Ref<KelvorCore::Scripts::InputManager> _input;
  engine::Ref<Managers::UIManager> _ui;
  engine::Subscription _started, _performing, _released, _firstTouch;
};

}  // namespace Game::Scripts::InGame
