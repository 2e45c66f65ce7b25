#pragma once
// Turns a target about the vertical axis between leftYAngle and rightYAngle as the finger moves
// sideways: at most d x fixedDeltaTime x swerveSpeed degrees for a move of d pixels. The first
// accepted move after a touch starts only sets the reference point. Listens to the input
// manager's notifications.
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Registration.h"
#include "game/input/IInputController.h"
#include "game/input/InputManager.h"

namespace KelvorCore::Scripts {

class HorizontalRotateSwerveInputController : public engine::Behaviour, public IInputController {
 public:
  KV_COMPONENT_TYPE(HorizontalRotateSwerveInputController);

  float swerveSpeed = 0.0f;
  // Kept for layouts; the turn does not use it.
  float minDistanceToMove = 0.0f;
  float minSwerveDistance = 0.0f;  // pixels
  float leftYAngle = 0.0f;         // degrees, 0..360
  float rightYAngle = 0.0f;        // degrees, 0..360
  // Kept for layouts; the turn does not use it.
  float cameraIdleTime = 0.0f;
  engine::Ref<engine::Transform> targetTransform;

  float CameraIdleTime() const { return cameraIdleTime; }
  // Turning happens only while true.
  bool CanRotate() const { return _canRotate; }
  void SetCanRotate(bool canRotate) { _canRotate = canRotate; }

  bool DisableInput() const override { return _disableInput; }
  void SetDisableInput(bool disable) override { _disableInput = disable; }
  bool TouchStarted() const override { return _touchStarted; }
  void SetTouchStarted(bool started) override { _touchStarted = started; }

  void StartTouch(engine::Vector2 position) override;
  void PerformingTouch(engine::Vector2 position) override;
  void EndTouch(engine::Vector2 position) override;
  void StartTouch(engine::Object& sender, const TouchEventArgs& args) override;
  void PerformingTouch(engine::Object& sender, const TouchEventArgs& args) override;
  void EndTouch(engine::Object& sender, const TouchEventArgs& args) override;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Subscribe();

  engine::Ref<InputManager> _inputManager;
  bool _subscribed = false;
  engine::Subscription _start, _perform, _end;
  std::optional<TouchEventArgs> _touchEventArgs;
  bool _disableInput = false;
  bool _touchStarted = false;
  bool _canRotate = true;
};

}  // namespace KelvorCore::Scripts
