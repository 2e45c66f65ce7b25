#pragma once
#include "engine/math/Vector2.h"
#include "game/frame/EventArgs.h"

namespace KelvorCore::Scripts {

// A touch as the input manager reports it: where (pixels, origin at the bottom left of the
// screen) and when (seconds). Immutable.
class TouchEventArgs : public EventArgs {
 public:
  TouchEventArgs(engine::Vector2 position, float time) : _position(position), _time(time) {}

  engine::Vector2 Position() const { return _position; }
  float Time() const { return _time; }

 private:
  engine::Vector2 _position;
  float _time;
};

}  // namespace KelvorCore::Scripts
