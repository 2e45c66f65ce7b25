/*
 * Turns window callbacks into queued touch and key events and hands them over in one batch when
 * Poll runs. The mouse, a key-held simulated finger and real touches share one range of finger
 * indices, and FingerTaken consults the state of all three so that no two hold the same index at
 * once. Poll empties the queue but leaves that state alone, so a finger held across frames keeps
 * its index until it is released or focus is lost.
 */
#include "engine/input/WindowInput.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>

namespace engine {

namespace {
constexpr int kMouseFinger = 0;
}

std::optional<Key> WindowInput::KeyFromGlfw(int key) {
  // The range mappings need letters, digits and function keys to be consecutive in Key as they are
  // in GLFW: GLFW_KEY_C becomes Key::A + 2.
  if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z) return static_cast<Key>(static_cast<int>(Key::A) + key - GLFW_KEY_A);
  if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9) return static_cast<Key>(static_cast<int>(Key::Num0) + key - GLFW_KEY_0);
  if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F12) return static_cast<Key>(static_cast<int>(Key::F1) + key - GLFW_KEY_F1);
  switch (key) {
    case GLFW_KEY_SPACE: return Key::Space;
    case GLFW_KEY_ENTER: return Key::Enter;
    case GLFW_KEY_ESCAPE: return Key::Escape;
    case GLFW_KEY_TAB: return Key::Tab;
    case GLFW_KEY_BACKSPACE: return Key::Backspace;
    case GLFW_KEY_LEFT: return Key::Left;
    case GLFW_KEY_RIGHT: return Key::Right;
    case GLFW_KEY_UP: return Key::Up;
    case GLFW_KEY_DOWN: return Key::Down;
    case GLFW_KEY_LEFT_SHIFT: return Key::LeftShift;
    case GLFW_KEY_RIGHT_SHIFT: return Key::RightShift;
    case GLFW_KEY_LEFT_CONTROL: return Key::LeftControl;
    case GLFW_KEY_RIGHT_CONTROL: return Key::RightControl;
    case GLFW_KEY_LEFT_ALT: return Key::LeftAlt;
    case GLFW_KEY_RIGHT_ALT: return Key::RightAlt;
    default: return std::nullopt;
  }
}

void WindowInput::Push(int finger, TouchPhase phase, Vector2 position) {
  _queued.touches.push_back(TouchEvent{finger, phase, position, -1.0f});
}

bool WindowInput::FingerTaken(int finger) const {
  if (_mouseDown && finger == kMouseFinger) return true;
  // An idle simulated finger is -1, which matches no index from 0 up.
  if (finger == _simulatedFinger) return true;
  return std::any_of(_contacts.begin(), _contacts.end(), [&](const Contact& c) { return c.finger == finger; });
}

// Searches upward from `from`: with the mouse on 0 and a contact on 1, AcquireFinger(0) returns 2.
int WindowInput::AcquireFinger(int from) const {
  int finger = from;
  while (FingerTaken(finger)) ++finger;
  return finger;
}

void WindowInput::OnMouseMove(Vector2 position) {
  _cursor = position;
  if (_mouseDown) Push(kMouseFinger, TouchPhase::Moved, _cursor);
}

void WindowInput::OnMouseButton(int button, bool pressed, Vector2 position) {
  if (button != GLFW_MOUSE_BUTTON_LEFT) return;
  // Bringing the cursor up to date first means a release at a new position queues Moved and then
  // Ended, both at that position.
  if (position != _cursor) OnMouseMove(position);
  // Also swallows the release that follows a refused press or a focus loss, because _mouseDown is
  // false by then.
  if (pressed == _mouseDown) return;
  if (pressed) {
    // A touch already holds finger 0 (browsers also emulate mouse events from touches).
    if (FingerTaken(kMouseFinger)) return;
    _mouseDown = true;
    Push(kMouseFinger, TouchPhase::Began, _cursor);
  } else {
    _mouseDown = false;
    Push(kMouseFinger, TouchPhase::Ended, _cursor);
  }
}

void WindowInput::OnKey(int key, bool pressed) {
  if (auto k = KeyFromGlfw(key)) OnKey(*k, pressed);
}

void WindowInput::OnKey(Key key, bool pressed) {
  // Queued before the second-finger check, so the game still sees that key as an ordinary key
  // event.
  _queued.keys.push_back(KeyEvent{key, pressed});
  if (key != _settings.secondFingerKey) return;
  // A repeated press while the finger is down adds another key event but no second Began.
  if (pressed && _simulatedFinger < 0) {
    // Never finger 0: the simulated finger is the second one, the mouse stays primary.
    _simulatedFinger = AcquireFinger(1);
    Push(_simulatedFinger, TouchPhase::Began, _cursor);
  } else if (!pressed && _simulatedFinger >= 0) {
    Push(_simulatedFinger, TouchPhase::Ended, _cursor);
    _simulatedFinger = -1;
  }
}

void WindowInput::OnFocus(bool focused) {
  if (focused) return;
  // No Ended or Cancelled is queued per finger; the flag alone reports the loss. Clearing the
  // state below makes later moves and releases of the old fingers find no holder and be dropped.
  _queued.focusLost = true;
  _mouseDown = false;
  _simulatedFinger = -1;
  _contacts.clear();
}

void WindowInput::OnTouch(int64_t touchId, TouchPhase phase, Vector2 position) {
  auto it = std::find_if(_contacts.begin(), _contacts.end(), [&](const Contact& c) { return c.touchId == touchId; });
  if (phase == TouchPhase::Began) {
    // A second Began for an id already down is ignored, so one contact cannot hold two indices.
    if (it != _contacts.end()) return;
    const int finger = AcquireFinger(0);
    _contacts.push_back(Contact{touchId, finger});
    Push(finger, TouchPhase::Began, position);
    return;
  }
  // Unknown ids end here, for example a touch whose contact was cleared by a focus loss.
  if (it == _contacts.end()) return;
  Push(it->finger, phase, position);
  // Erased only after Push has read the finger from it; from here on the index is free for the
  // next touch.
  if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) _contacts.erase(it);
}

void WindowInput::OnTouch(long long touchId, render::WindowTouchPhase phase, Vector2 position) {
  using Window = render::WindowTouchPhase;
  switch (phase) {
    case Window::Began: return OnTouch(static_cast<int64_t>(touchId), TouchPhase::Began, position);
    case Window::Moved: return OnTouch(static_cast<int64_t>(touchId), TouchPhase::Moved, position);
    case Window::Ended: return OnTouch(static_cast<int64_t>(touchId), TouchPhase::Ended, position);
    case Window::Cancelled: return OnTouch(static_cast<int64_t>(touchId), TouchPhase::Cancelled, position);
  }
}

void WindowInput::Poll(InputFrame& frame) {
  frame.touches.insert(frame.touches.end(), _queued.touches.begin(), _queued.touches.end());
  frame.keys.insert(frame.keys.end(), _queued.keys.begin(), _queued.keys.end());
  // Or-ing keeps a loss already recorded in the frame by an earlier writer.
  frame.focusLost = frame.focusLost || _queued.focusLost;
  _queued = InputFrame{};
}

}  // namespace engine
