#include "game/input/HorizontalSwerveInputController.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/Physics.h"
#include "game/frame/Singleton.h"
#include "game/monetization/PublisherExtension.h"

namespace KelvorCore::Scripts {

using Game::GenericSystems::MonetizationSystems::PublisherExtension;

KV_COMPONENT(HorizontalSwerveInputController, "HorizontalSwerveInputController", KV_FIELD(swerveSpeed),
             KV_FIELD(minDistanceToMove), KV_FIELD(minSwerveDistance), KV_FIELD(xBound), KV_FIELD(hitLayerMask),
             KV_FIELD(targetTransform), KV_FIELD(castRoot), KV_FIELD(checkDistance), KV_FIELD(maxDistWhenWall))

// A negative speed or step would steer away from the finger; the upper bounds are far beyond
// any feel a designer would tune.
float HorizontalSwerveInputController::SwerveSpeed() const {
  return PublisherExtension::GetRemoteFloatInRange(SwerveSpeedKey, swerveSpeed, 0.0f, kMaxRemoteValue);
}

float HorizontalSwerveInputController::MinDistanceToMove() const {
  return PublisherExtension::GetRemoteFloatInRange(MinDistanceToMoveKey, minDistanceToMove, 0.0f, kMaxRemoteValue);
}

float HorizontalSwerveInputController::MinSwerveDistance() const {
  return PublisherExtension::GetRemoteFloatInRange(MinSwerveDistanceKey, minSwerveDistance, 0.0f, kMaxRemoteValue);
}

void HorizontalSwerveInputController::Start() {
  BasicInputManager* input = Singleton::Get<BasicInputManager>();
  if (input == nullptr) return;
  _basicInputManager = input;
  engine::Ref<HorizontalSwerveInputController> self(this);
  _begin = input->TouchBegin.Subscribe([self](engine::Vector2 p) {
    if (auto* c = self.get()) c->StartTouch(p);
  });
  _continue = input->TouchContinue.Subscribe([self](engine::Vector2 p) {
    if (auto* c = self.get()) c->PerformingTouch(p);
  });
  _end = input->TouchEnd.Subscribe([self](engine::Vector2 p) {
    if (auto* c = self.get()) c->EndTouch(p);
  });
}

void HorizontalSwerveInputController::OnDestroy() {
  if (BasicInputManager* input = _basicInputManager.get()) {
    input->TouchBegin.Unsubscribe(_begin);
    input->TouchContinue.Unsubscribe(_continue);
    input->TouchEnd.Unsubscribe(_end);
  }
}

void HorizontalSwerveInputController::StartTouch(engine::Vector2 position) {
  if (_disableInput) return;
  _touchStarted = true;
  _tracking = true;
  _touchEventPosition = position;
}

void HorizontalSwerveInputController::PerformingTouch(engine::Vector2 position) {
  // A touch whose start came while steering was off (the tap that starts the level) has no
  // reference point of its own: measured from an old one, it would throw the runner sideways.
  if (_disableInput || !_tracking) return;
  const float distance = engine::Vector2::Distance(position, _touchEventPosition);
  if (distance < MinSwerveDistance()) return;
  engine::Transform* target = targetTransform.get();
  if (target == nullptr) return;
  const engine::Vector3 local = target->localPosition();
  CheckWall();
  const float perPixel = MinDistanceToMove();
  float rightGoal = local.x + distance * perPixel;
  float leftGoal = local.x - distance * perPixel;
  bool canMoveRight = true;
  bool canMoveLeft = true;
  if (_isHitting) {
    if (_isLeft) {
      leftGoal = local.x;
      canMoveLeft = false;
    } else {
      rightGoal = local.x;
      canMoveRight = false;
    }
  }
  // A move comes once per frame. At 50 frames a second and more, a move goes at most one physics
  // step's worth (the feel was tuned so); a longer frame lets it go as far as the speed covers in
  // that frame, so the finger's travel in a slow frame (a slow phone, a hitch) is not dropped and
  // the runner stays where the finger puts it.
  const float maxStep = std::max(engine::Time::fixedDeltaTime(), engine::Time::deltaTime()) * SwerveSpeed();
  if (canMoveRight && local.x <= xBound && position.x > _touchEventPosition.x) {
    engine::Vector3 moved = engine::Vector3::MoveTowards(local, {rightGoal, local.y, local.z}, maxStep);
    if (moved.x > xBound) moved = {xBound, local.y, local.z};
    target->SetLocalPosition(moved);
  }
  if (canMoveLeft && local.x >= -xBound && position.x < _touchEventPosition.x) {
    engine::Vector3 moved = engine::Vector3::MoveTowards(local, {leftGoal, local.y, local.z}, maxStep);
    if (moved.x < -xBound) moved = {-xBound, local.y, local.z};
    target->SetLocalPosition(moved);
  }
  _touchEventPosition = position;
}

void HorizontalSwerveInputController::EndTouch(engine::Vector2) { _tracking = false; }

void HorizontalSwerveInputController::StartTouch(engine::Object&, const TouchEventArgs&) {
  throw engine::NotImplementedException("HorizontalSwerveInputController listens to screen positions");
}

void HorizontalSwerveInputController::PerformingTouch(engine::Object&, const TouchEventArgs&) {
  throw engine::NotImplementedException("HorizontalSwerveInputController listens to screen positions");
}

void HorizontalSwerveInputController::EndTouch(engine::Object&, const TouchEventArgs&) {
  throw engine::NotImplementedException("HorizontalSwerveInputController listens to screen positions");
}

void HorizontalSwerveInputController::CheckWall() {
  _isHitting = false;
  engine::Transform* root = castRoot.get();
  if (root == nullptr) return;
  const engine::Vector3 origin = root->position();
  if (engine::Physics::Linecast(origin, origin + engine::Vector3(-checkDistance, 0.0f, 0.0f), hitLayerMask)) {
    _isHitting = true;
    _isLeft = true;
  } else if (engine::Physics::Linecast(origin, origin + engine::Vector3(checkDistance, 0.0f, 0.0f), hitLayerMask)) {
    _isHitting = true;
    _isLeft = false;
  }
}

}  // namespace KelvorCore::Scripts
