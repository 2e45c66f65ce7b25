#include "engine/input/WindowInput.h"

#include <algorithm>

namespace engine {

namespace {
constexpr int kMouseFinger = 0;
}

void WindowInput::SetWindowSize(Vector2 windowSize, Vector2 framebufferSize) {
  _scale = Vector2(windowSize.x > 0 ? framebufferSize.x / windowSize.x : 1.0f,
                   windowSize.y > 0 ? framebufferSize.y / windowSize.y : 1.0f);
  _framebufferHeight = framebufferSize.y;
}

Vector2 WindowInput::ToPixels(double x, double y) const {
  return Vector2(static_cast<float>(x) * _scale.x, _framebufferHeight - static_cast<float>(y) * _scale.y);
}

void WindowInput::Push(int finger, TouchPhase phase, Vector2 position) {
  _queued.touches.push_back(TouchEvent{finger, phase, position, -1.0f});
}

bool WindowInput::FingerTaken(int finger) const {
  if (_mouseDown && finger == kMouseFinger) return true;
  if (finger == _simulatedFinger) return true;
  return std::any_of(_contacts.begin(), _contacts.end(), [&](const Contact& c) { return c.finger == finger; });
}

int WindowInput::AcquireFinger(int from) const {
  int finger = from;
  while (FingerTaken(finger)) ++finger;
  return finger;
}

void WindowInput::OnCursorPosition(double x, double y) {
  _cursor = ToPixels(x, y);
  if (_mouseDown) Push(kMouseFinger, TouchPhase::Moved, _cursor);
}

void WindowInput::OnMouseButton(int button, bool pressed) {
  if (button != 0 || pressed == _mouseDown) return;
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

void WindowInput::OnKey(Key key, bool pressed) {
  _queued.keys.push_back(KeyEvent{key, pressed});
  if (key != _settings.secondFingerKey) return;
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
  _queued.focusLost = true;
  _mouseDown = false;
  _simulatedFinger = -1;
  _contacts.clear();
}

void WindowInput::OnTouch(int64_t touchId, TouchPhase phase, double x, double y) {
  const Vector2 position = ToPixels(x, y);
  auto it = std::find_if(_contacts.begin(), _contacts.end(), [&](const Contact& c) { return c.touchId == touchId; });
  if (phase == TouchPhase::Began) {
    if (it != _contacts.end()) return;
    const int finger = AcquireFinger(0);
    _contacts.push_back(Contact{touchId, finger});
    Push(finger, TouchPhase::Began, position);
    return;
  }
  if (it == _contacts.end()) return;
  Push(it->finger, phase, position);
  if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) _contacts.erase(it);
}

void WindowInput::Poll(InputFrame& frame) {
  frame.touches.insert(frame.touches.end(), _queued.touches.begin(), _queued.touches.end());
  frame.keys.insert(frame.keys.end(), _queued.keys.begin(), _queued.keys.end());
  frame.focusLost = frame.focusLost || _queued.focusLost;
  _queued = InputFrame{};
}

}  // namespace engine
