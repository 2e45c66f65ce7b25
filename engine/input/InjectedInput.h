#pragma once
// Input pushed in by code: the autoplay bot and tests. Events are applied at the next frame's
// input stage, in the order injected.
#include <vector>

#include "engine/input/InputBackend.h"

namespace engine {

class InjectedInput final : public InputBackend {
 public:
  // `position` in pixels, origin bottom left.
  void InjectTouch(int finger, TouchPhase phase, Vector2 position);
  void InjectKey(Key key, bool down);
  // A press and release at `position`: down in the next frame, up in the frame after.
  void InjectTap(int finger, Vector2 position);

  void Poll(InputFrame& frame) override;

 private:
  std::vector<TouchEvent> _touches;
  std::vector<KeyEvent> _keys;
};

}  // namespace engine
