#pragma once
// Classifies a quick flick into one of four directions: a touch that travels at least
// MinimumSwipeDistance pixels within MaximumTime seconds, within about 25 degrees of an axis
// (DirectionThreshold on the cosine). Anything else leaves Swipe as it was. Listens to the input
// manager's start and end notifications.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/data/EnumNames.h"
#include "engine/data/Registration.h"
#include "game/input/IInputController.h"
#include "game/input/InputManager.h"

namespace KelvorCore::Scripts {

enum class SwipeType : uint8_t { Left = 0, Right = 1, Up = 2, Down = 3 };
KV_ENUM_NAMES(SwipeType, Left, Right, Up, Down)

class SwipeInputController : public engine::Behaviour, public IInputController {
 public:
  KV_COMPONENT_TYPE(SwipeInputController);

  static constexpr float MinimumSwipeDistance = 0.2f;  // pixels
  static constexpr float MaximumTime = 0.1f;           // seconds
  static constexpr float DirectionThreshold = 0.9f;

  // The last swipe recognised.
  SwipeType Swipe() const { return _swipe; }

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
  void DetectSwipe();

  engine::Vector2 _endPos;
  float _endTime = 0.0f;
  engine::Vector2 _startPos;
  float _startTime = 0.0f;
  bool _disableInput = false;
  bool _touchStarted = false;
  void Subscribe();

  engine::Ref<InputManager> _inputManager;
  bool _subscribed = false;
  engine::Subscription _start, _end;
  SwipeType _swipe = SwipeType::Left;
};

}  // namespace KelvorCore::Scripts
