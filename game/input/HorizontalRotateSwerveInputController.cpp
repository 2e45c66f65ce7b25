/*
 * Turns a target's heading in answer to the InputManager's touch notifications. Start finds the
 * manager and subscribes, OnDisable unsubscribes and OnEnable subscribes again, with _subscribed
 * preventing doubled handlers. PerformingTouch does the turning by comparing each move with the
 * reference kept in _touchEventArgs, and EndTouch clears that reference. The IInputController
 * overloads that take a bare position throw, because this controller needs the notification's
 * arguments.
 */
#include "game/input/HorizontalRotateSwerveInputController.h"

#include "engine/core/Errors.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Quaternion.h"
#include "game/frame/Singleton.h"

namespace KelvorCore::Scripts {

KV_COMPONENT(HorizontalRotateSwerveInputController, "HorizontalRotateSwerveInputController", KV_FIELD(swerveSpeed),
             KV_FIELD(minDistanceToMove), KV_FIELD(minSwerveDistance), KV_FIELD(leftYAngle), KV_FIELD(rightYAngle),
             KV_FIELD(cameraIdleTime), KV_FIELD(targetTransform), KV_PROPERTY(CanRotate, CanRotate, SetCanRotate))

void HorizontalRotateSwerveInputController::Start() {
  _inputManager = Singleton::Get<InputManager>();
  Subscribe();
}

// Disabling unsubscribes, so enabling again subscribes again: otherwise touch would be lost for
// good after a deactivate and reactivate.
void HorizontalRotateSwerveInputController::OnEnable() { Subscribe(); }

void HorizontalRotateSwerveInputController::Subscribe() {
  InputManager* input = _inputManager.get();
  // An OnEnable that runs before Start finds no manager yet and leaves here; Start then
  // subscribes. The flag stops a second set of handlers, whose first subscriptions could no longer
  // be removed once overwritten.
  if (input == nullptr || _subscribed) return;
  _subscribed = true;
  // The handlers capture a ref instead of `this`, so a notification arriving after this component
  // is destroyed does nothing.
  engine::Ref<HorizontalRotateSwerveInputController> self(this);
  _start = input->OnStartTouch.Subscribe([self](engine::Object& sender, const TouchEventArgs& args) {
    if (auto* c = self.get()) c->StartTouch(sender, args);
  });
  _perform = input->OnPerformingTouch.Subscribe([self](engine::Object& sender, const TouchEventArgs& args) {
    if (auto* c = self.get()) c->PerformingTouch(sender, args);
  });
  _end = input->OnEndTouch.Subscribe([self](engine::Object& sender, const TouchEventArgs& args) {
    if (auto* c = self.get()) c->EndTouch(sender, args);
  });
}

void HorizontalRotateSwerveInputController::OnDisable() {
  _subscribed = false;
  if (InputManager* input = _inputManager.get()) {
    input->OnStartTouch.Unsubscribe(_start);
    input->OnPerformingTouch.Unsubscribe(_perform);
    input->OnEndTouch.Unsubscribe(_end);
  }
}

// Nothing to record here: the reference point comes from the first move, not from the touch's
// start.
void HorizontalRotateSwerveInputController::StartTouch(engine::Object&, const TouchEventArgs&) {}

void HorizontalRotateSwerveInputController::PerformingTouch(engine::Object&, const TouchEventArgs& args) {
  // With minSwerveDistance 5 and moves at x = 100, 110 and 120, the first is stored here, the
  // second sets _touchStarted, and the third is the first to turn the target, by a distance of 10.
  if (!_touchEventArgs) {
    _touchEventArgs = args;
    return;
  }
  const engine::Vector2 last = _touchEventArgs->Position();
  const float distance = engine::Vector2::Distance(args.Position(), last);
  // A move that is too short leaves the reference in place, so slow travel adds up: steps of 2
  // pixels against a minimum of 5 measure 2, 4, then 6, and the third is accepted.
  if (distance < minSwerveDistance || _disableInput || !_canRotate) return;
  if (!_touchStarted) {
    // The first accepted move of a touch only sets where the turn counts from.
    _touchStarted = true;
    _touchEventArgs = args;
    return;
  }
  engine::Transform* target = targetTransform.get();
  if (target == nullptr) return;
  const engine::Vector3 euler = target->eulerAngles();
  const float heading = euler.y;
  // The distance includes vertical travel, while x alone picks the side: a move of (3, 4) counts
  // as 5 pixels. For 10 pixels, a step of 0.02 s and speed 30 the limit is 6 degrees.
  const float maxDegrees = distance * engine::Time::fixedDeltaTime() * swerveSpeed;
  if (heading <= rightYAngle && args.Position().x > last.x) {
    target->SetRotation(engine::Quaternion::RotateTowards(
        target->rotation(), engine::Quaternion::Euler(euler.x, rightYAngle, euler.z), maxDegrees));
    const engine::Vector3 turned = target->eulerAngles();
    if (turned.y > rightYAngle) target->SetEulerAngles({turned.x, rightYAngle, turned.z});
  }
  // Tests the heading read before any turn. The two x comparisons exclude each other, so a move
  // turns one way at most, and a purely vertical one only shifts the reference.
  if (heading >= leftYAngle && args.Position().x < last.x) {
    target->SetRotation(engine::Quaternion::RotateTowards(
        target->rotation(), engine::Quaternion::Euler(euler.x, leftYAngle, euler.z), maxDegrees));
    const engine::Vector3 turned = target->eulerAngles();
    if (turned.y < leftYAngle) target->SetEulerAngles({turned.x, leftYAngle, turned.z});
  }
  _touchEventArgs = args;
}

// Both must be cleared together; otherwise the next touch would be measured from where the last
// finger left and turn the target by that gap.
void HorizontalRotateSwerveInputController::EndTouch(engine::Object&, const TouchEventArgs&) {
  _touchStarted = false;
  _touchEventArgs.reset();
}

void HorizontalRotateSwerveInputController::StartTouch(engine::Vector2) {
  throw engine::NotImplementedException("HorizontalRotateSwerveInputController listens to touch notifications");
}

void HorizontalRotateSwerveInputController::PerformingTouch(engine::Vector2) {
  throw engine::NotImplementedException("HorizontalRotateSwerveInputController listens to touch notifications");
}

void HorizontalRotateSwerveInputController::EndTouch(engine::Vector2) {
  throw engine::NotImplementedException("HorizontalRotateSwerveInputController listens to touch notifications");
}

}  // namespace KelvorCore::Scripts
