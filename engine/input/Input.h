#pragma once
// What game code reads about touches, the primary pointer and keys during a frame. A facade
// over the running engine's InputService (created on first use).
#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"

namespace engine {

class InputService;

class Input {
 public:
  // Touches of this frame (fingers that lifted this frame included), ordered by finger id.
  static int touchCount();
  // Throws IndexOutOfRangeException outside 0..touchCount()-1.
  static Touch GetTouch(int index);
  static std::optional<Touch> GetTouchByFinger(int fingerId);
  // Transient: do not keep the reference past the current call.
  static const std::vector<Touch>& touches();

  // The primary pointer (mouse button 0 / the first finger). Positions in pixels, origin bottom
  // left.
  static bool pointerDownThisFrame();
  static bool pointerHeld();
  static bool pointerUpThisFrame();
  static Vector2 pointerPosition();

  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);

  // Per-finger callbacks, raised during the frame's input stage (see InputService).
  static Event<const Touch&>& onFingerDown();
  static Event<const Touch&>& onFingerMove();
  static Event<const Touch&>& onFingerUp();

  // The running engine's input service. Transient reference.
  static InputService& service();
};

}  // namespace engine
