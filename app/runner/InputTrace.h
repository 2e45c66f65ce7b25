#pragma once
// Reports what the player's fingers did, one line per finger lifted: where it went down and up
// (screen pixels, origin bottom left) and, when a steering controller is active, how far its
// target moved sideways meanwhile ("input: finger 0 170,480 -> 370,480; Marker x 0.00 -> 2.31").
// It is how the window tests see that a real drag reached the game.
#include <functional>
#include <map>
#include <string_view>

#include "engine/math/Vector2.h"

namespace kelvor::app {

class InputTrace {
 public:
  using Sink = std::function<void(std::string_view line)>;
  explicit InputTrace(Sink sink) : _sink(std::move(sink)) {}

  // Call after each engine tick.
  void AfterFrame();

 private:
  struct Down {
    engine::Vector2 start;
    float targetX = 0;
    bool hasTarget = false;
  };
  Sink _sink;
  std::map<int, Down> _down;
};

}  // namespace kelvor::app
