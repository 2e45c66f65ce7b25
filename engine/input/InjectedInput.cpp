#include "engine/input/InjectedInput.h"

namespace engine {

void InjectedInput::InjectTouch(int finger, TouchPhase phase, Vector2 position) {
  _touches.push_back(TouchEvent{finger, phase, position, -1.0f});
}

void InjectedInput::InjectKey(Key key, bool down) { _keys.push_back(KeyEvent{key, down}); }

void InjectedInput::InjectTap(int finger, Vector2 position) {
  // The input service holds the release back one frame because it arrives with the press.
  InjectTouch(finger, TouchPhase::Began, position);
  InjectTouch(finger, TouchPhase::Ended, position);
}

void InjectedInput::Poll(InputFrame& frame) {
  frame.touches.insert(frame.touches.end(), _touches.begin(), _touches.end());
  frame.keys.insert(frame.keys.end(), _keys.begin(), _keys.end());
  _touches.clear();
  _keys.clear();
}

}  // namespace engine
