#pragma once
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "game/input/TouchEventArgs.h"

namespace KelvorCore::Scripts {

// A controller that turns touch notifications into motion. It listens to one of the two input
// sources: the basic input manager (screen positions) or the input manager (TouchEventArgs);
// the other family of operations throws engine::NotImplementedException and is never connected.
// Positions are screen pixels, origin bottom left.
class IInputController {
 public:
  virtual ~IInputController() = default;

  virtual bool DisableInput() const = 0;
  virtual void SetDisableInput(bool disable) = 0;
  virtual bool TouchStarted() const = 0;
  virtual void SetTouchStarted(bool started) = 0;

  virtual void StartTouch(engine::Vector2 position) = 0;
  virtual void PerformingTouch(engine::Vector2 position) = 0;
  virtual void EndTouch(engine::Vector2 position) = 0;
  virtual void StartTouch(engine::Object& sender, const TouchEventArgs& args) = 0;
  virtual void PerformingTouch(engine::Object& sender, const TouchEventArgs& args) = 0;
  virtual void EndTouch(engine::Object& sender, const TouchEventArgs& args) = 0;
};

}  // namespace KelvorCore::Scripts
