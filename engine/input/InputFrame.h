#pragma once
// What input backends report for one frame: raw touch and key events in the order they
// happened. The input service turns them into touches with phases.
#include <vector>

#include "engine/input/Key.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

namespace engine {

struct TouchEvent {
  int finger = 0;
  // Began, Moved, Ended or Cancelled; Stationary only confirms that the finger is still down.
  TouchPhase phase = TouchPhase::Began;
  Vector2 position;     // pixels, origin at the bottom left
  float time = -1.0f;   // unscaled engine seconds; negative: the time of the frame that polls it
};

struct KeyEvent {
  Key key = Key::Space;
  bool down = true;
};

struct InputFrame {
  float time = 0.0f;  // unscaled engine seconds of the polling frame, set before backends poll
  std::vector<TouchEvent> touches;
  std::vector<KeyEvent> keys;
  bool focusLost = false;  // the window lost focus: every finger is cancelled, every key released
};

}  // namespace engine
