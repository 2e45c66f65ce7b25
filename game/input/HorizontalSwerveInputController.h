#pragma once
// The runner's steering: a sideways drag moves the target sideways in its parent's space, in
// steps proportional to the finger's travel, at most max(fixedDeltaTime, the frame's deltaTime)
// x SwerveSpeed per move, within -XBound..XBound and never into a wall found beside castRoot.
// Slow drags accumulate: a move shorter than MinSwerveDistance pixels keeps the old reference
// point. The direction comes from the horizontal component alone, the step from the whole 2D
// distance. Listens to the basic input manager; DisableInput is how the rest of the game
// switches steering off.
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Registration.h"
#include "engine/math/Vector2.h"
#include "engine/physics/LayerMask.h"
#include "game/input/BasicInputManager.h"
#include "game/input/IInputController.h"

namespace KelvorCore::Scripts {

class HorizontalSwerveInputController : public engine::Behaviour, public IInputController {
 public:
  KV_COMPONENT_TYPE(HorizontalSwerveInputController);

  // Remote keys of the three tunable values; the designer fields are their defaults.
  static constexpr std::string_view SwerveSpeedKey = "v1_swerve_speed";
  static constexpr std::string_view MinDistanceToMoveKey = "v1_min_distance_to_move";
  static constexpr std::string_view MinSwerveDistanceKey = "v1_min_swerve_distance";
  // Remote steering values are held to 0 to this (a warning names the key otherwise).
  static constexpr float kMaxRemoteValue = 10000.0f;

  // Speed factor: one move goes at most max(fixedDeltaTime, deltaTime) x this many world units.
  float swerveSpeed = 0.0f;
  // World units of target travel per pixel of finger travel.
  float minDistanceToMove = 0.0f;
  // Pixels of finger travel below which a move is ignored.
  float minSwerveDistance = 0.0f;
  // The target's local x stays within -xBound..xBound.
  float xBound = 0.0f;
  // Layers that count as walls.
  engine::LayerMask hitLayerMask;
  engine::Ref<engine::Transform> targetTransform;
  // Origin of the wall checks.
  engine::Ref<engine::Transform> castRoot;
  // Length of each wall check, world units.
  float checkDistance = 0.5f;
  // Kept for layouts; steering does not use it.
  float maxDistWhenWall = 0.0f;

  // The tunable values, read through the remote settings at every use.
  float SwerveSpeed() const;
  float MinDistanceToMove() const;
  float MinSwerveDistance() const;
  float XBound() const { return xBound; }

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

  // Looks for a wall checkDistance to the world's left of castRoot, then to its right; a wall on
  // the left wins when both sides are blocked.
  void CheckWall();
  bool IsHitting() const { return _isHitting; }
  bool IsLeft() const { return _isLeft; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Ref<BasicInputManager> _basicInputManager;
  engine::Subscription _begin, _continue, _end;
  engine::Vector2 _touchEventPosition;
  bool _disableInput = false;
  bool _touchStarted = false;
  // Whether the finger now down began while steering was on; only its moves steer.
  bool _tracking = false;
  bool _isHitting = false;
  bool _isLeft = false;
};

}  // namespace KelvorCore::Scripts
