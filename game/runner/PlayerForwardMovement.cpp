/*
 * Turns a speed and a friction into a forward step of the holder on each physics tick, as long as
 * the moving flag is set. Awake hooks the touch and start events, the start event sets the flag
 * through OnFirstTouch, and FixedUpdate does the moving. Other code acts on the run between ticks
 * by writing the speed, the friction or the flag.
 */
#include "game/runner/PlayerForwardMovement.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "game/frame/Singleton.h"
#include "game/frame/UIManager.h"
#include "game/input/HorizontalSwerveInputController.h"
#include "game/input/InputManager.h"
#include "game/runner/Player.h"

namespace Game::Scripts::InGame {

using KelvorCore::Scripts::Singleton;
using KelvorCore::Scripts::TouchEventArgs;

KV_COMPONENT(PlayerForwardMovement, "PlayerForwardMovement", KV_FIELD(forwardSpeed), KV_FIELD(maxMoveSpeed),
             KV_METHOD(OnFirstTouch))

Managers::UIManager* PlayerForwardMovement::UiManager() const { return Singleton::Get<Managers::UIManager>(); }
KelvorCore::Scripts::InputManager* PlayerForwardMovement::inputManager() const {
  return Singleton::Get<KelvorCore::Scripts::InputManager>();
}
Player* PlayerForwardMovement::player() const { return Singleton::Get<Player>(); }
KelvorCore::Scripts::HorizontalSwerveInputController* PlayerForwardMovement::horizontalSwerveInputController() const {
  return Singleton::Get<KelvorCore::Scripts::HorizontalSwerveInputController>();
}

void PlayerForwardMovement::Awake() {
  // The handlers hold a Ref and test it on each call, so an event raised after the mover is gone
  // does nothing.
  engine::Ref<PlayerForwardMovement> self(this);
  if (auto* input = inputManager()) {
    // Remembered so that the later unsubscribe reaches the same instance that was subscribed to,
    // whatever the registry returns by then.
    _input = input;
    _started = input->OnStartTouch.Subscribe([self](engine::Object& sender, const TouchEventArgs& args) {
      if (auto* mover = self.get()) mover->MoveStarted(sender, args);
    });
    _performing = input->OnPerformingTouch.Subscribe([self](engine::Object& sender, const TouchEventArgs& args) {
      if (auto* mover = self.get()) mover->MovePerforming(sender, args);
    });
    _released = input->OnEndTouch.Subscribe([self](engine::Object& sender, const TouchEventArgs& args) {
      if (auto* mover = self.get()) mover->MoveReleased(sender, args);
    });
  }
  if (auto* ui = UiManager()) {
    _ui = ui;
    _firstTouch = ui->OnStartGame.Subscribe([self] {
      if (auto* mover = self.get()) mover->OnFirstTouch();
    });
  }
}

// The run begins at full speed; the ramp in FixedUpdate only shows after something has lowered the
// speed.
void PlayerForwardMovement::Start() { currentMoveSpeed = forwardSpeed; }

void PlayerForwardMovement::UnsubscribeTouches() {
  if (auto* input = _input.get()) {
    input->OnStartTouch.Unsubscribe(_started);
    input->OnPerformingTouch.Unsubscribe(_performing);
    input->OnEndTouch.Unsubscribe(_released);
  }
  _started = _performing = _released = {};
}

void PlayerForwardMovement::OnDisable() { UnsubscribeTouches(); }

// The start event is dropped here and not in OnDisable, so a mover disabled before the run still
// hears it.
void PlayerForwardMovement::OnDestroy() {
  UnsubscribeTouches();
  if (auto* ui = _ui.get()) ui->OnStartGame.Unsubscribe(_firstTouch);
  _firstTouch = {};
}

void PlayerForwardMovement::SetFriction(float percentile, float backToSpeed, bool backToZeroFriction) {
  _canBackToZeroFriction = backToZeroFriction;
  // Fixed as units per second at the time of the call, so a later SetForwardSpeed does not rescale
  // it. With forwardSpeed 10, 30 percent gives 3, which a backToSpeed of 5 wears off in 0.6
  // seconds.
  _friction = percentile / 100.0f * forwardSpeed;
  _backToFrictionSpeed = backToSpeed;
}

void PlayerForwardMovement::MoveStarted(engine::Object&, const TouchEventArgs& args) {
  if (!IsFirstTouchHappened) IsInputDisabled = true;
  touchEventArgs = args;
}

void PlayerForwardMovement::MovePerforming(engine::Object&, const TouchEventArgs&) {}
void PlayerForwardMovement::MoveReleased(engine::Object&, const TouchEventArgs&) {}

void PlayerForwardMovement::OnFirstTouch() {
  IsFirstTouchHappened = true;
  playerCanMoveForward = true;
  if (auto* ui = UiManager()) ui->SetTutorialStatus(false);
  IsInputDisabled = false;
  if (auto* ui = _ui.get()) ui->OnStartGame.Unsubscribe(_firstTouch);
  _firstTouch = {};
}

void PlayerForwardMovement::FixedUpdate() {
  const float dt = engine::Time::fixedDeltaTime();
  // Runs ahead of the moving check, so friction also wears off while the runner is stopped.
  if (_canBackToZeroFriction) {
    _friction -= _backToFrictionSpeed * dt;
    if (_friction <= 0.0f) {
      _friction = 0.0f;
      _canBackToZeroFriction = false;
    }
  }
  if (!playerCanMoveForward) return;
  // A stun to -5 with forwardSpeed 10 pushes the runner back for half a second and is made up
  // after 1.5 seconds.
  currentMoveSpeed += kAcceleration * dt;
  currentMoveSpeed = std::min(currentMoveSpeed, forwardSpeed);
  // Only the forward step is capped; a negative one passes in full.
  const float step = std::min((currentMoveSpeed - _friction) * dt, kMaxStep);
  engine::Transform& holder = transform();
  holder.SetPosition(holder.position() + engine::Vector3{0.0f, 0.0f, step});
}

}  // namespace Game::Scripts::InGame
