/*
 * Forwards static calls to the running engine's InputService, so game code needs no service object
 * of its own. Touch and pointer answers come from the touch list the service rebuilds once per
 * frame.
 */
#include "engine/input/Input.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/input/InputService.h"

namespace engine {

// A service created here in the middle of a frame reports no touches until its first OnFrameStart.
InputService& Input::service() { return Engine::Instance().GetOrAddService<InputService>(); }

int Input::touchCount() { return static_cast<int>(service().touches().size()); }

Touch Input::GetTouch(int index) {
  const auto& touches = service().touches();
  // With 2 touches, indexes 0 and 1 pass, while -1 and 2 throw.
  if (index < 0 || static_cast<size_t>(index) >= touches.size()) {
    throw IndexOutOfRangeException("Touch index " + std::to_string(index) + " is out of range (" +
                                   std::to_string(touches.size()) + " touches)");
  }
  // Returned by value, so the caller's touch outlives the next rebuild of the list.
  return touches[static_cast<size_t>(index)];
}

std::optional<Touch> Input::GetTouchByFinger(int fingerId) {
  const Touch* t = service().FindTouch(fingerId);
  // Copies the touch for the same reason; an unknown finger gives nullopt.
  return t != nullptr ? std::optional<Touch>(*t) : std::nullopt;
}

const std::vector<Touch>& Input::touches() { return service().touches(); }
bool Input::pointerDownThisFrame() { return service().pointerDownThisFrame(); }
bool Input::pointerHeld() { return service().pointerHeld(); }
bool Input::pointerUpThisFrame() { return service().pointerUpThisFrame(); }
Vector2 Input::pointerPosition() { return service().pointerPosition(); }
bool Input::GetKey(Key key) { return service().GetKey(key); }
bool Input::GetKeyDown(Key key) { return service().GetKeyDown(key); }
bool Input::GetKeyUp(Key key) { return service().GetKeyUp(key); }
Event<const Touch&>& Input::onFingerDown() { return service().onFingerDown; }
Event<const Touch&>& Input::onFingerMove() { return service().onFingerMove; }
Event<const Touch&>& Input::onFingerUp() { return service().onFingerUp; }

}  // namespace engine
