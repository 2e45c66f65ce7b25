#pragma once
// A source of touch and key events: the window, a script, the autoplay bot.
#include "engine/input/InputFrame.h"

namespace engine {

class InputBackend {
 public:
  virtual ~InputBackend() = default;
  // Appends the events that happened up to `frame.time` (and were not reported before).
  virtual void Poll(InputFrame& frame) = 0;
};

}  // namespace engine
