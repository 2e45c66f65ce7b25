/*
 * Pairs each finger's press with its lift and hands the sink one line of text per lift. The press
 * position and the steering target's x are kept by finger id from the frame a touch begins until
 * it is no longer down, and the entry is then dropped. A touch missed between those two frames
 * would lose its target part, so this has to run every tick.
 */
#include "app/runner/InputTrace.h"

#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "game/input/HorizontalSwerveInputController.h"

namespace kelvor::app {
namespace {

engine::Transform* SteeringTarget() {
  auto* steering = engine::FindObjectOfType<KelvorCore::Scripts::HorizontalSwerveInputController>();
  return steering != nullptr ? steering->targetTransform.get() : nullptr;
}

}  // namespace

void InputTrace::AfterFrame() {
  for (const engine::Touch& touch : engine::Input::touches()) {
    if (touch.phase == engine::TouchPhase::Began) {
      // Where the finger went down, even if it moved again within the same frame.
      Down down{touch.startPosition};
      // The target's x must be taken now, because by the lift the drag has already moved it.
      if (engine::Transform* target = SteeringTarget()) {
        down.targetX = target->localPosition().x;
        down.hasTarget = true;
      }
      _down[touch.fingerId] = down;
      continue;
    }
    if (touch.isDown()) continue;
    auto it = _down.find(touch.fingerId);
    // Without a recorded press, the touch's own start position stands in and the target part is
    // left out.
    const engine::Vector2 start = it != _down.end() ? it->second.start : touch.startPosition;
    char line[256];
    int n = std::snprintf(line, sizeof line, "input: finger %d %.0f,%.0f -> %.0f,%.0f%s", touch.fingerId, start.x,
                          start.y, touch.position.x, touch.position.y,
                          touch.phase == engine::TouchPhase::Cancelled ? " (cancelled)" : "");
    engine::Transform* target = SteeringTarget();
    // snprintf returns the length it wanted, so n at or above the buffer size means there is no
    // room left to append.
    if (target != nullptr && it != _down.end() && it->second.hasTarget && n > 0 && n < static_cast<int>(sizeof line)) {
      std::snprintf(line + n, sizeof line - static_cast<size_t>(n), "; %s x %.2f -> %.2f",
                    target->gameObject().name().c_str(), it->second.targetX, target->localPosition().x);
    }
    if (it != _down.end()) _down.erase(it);
    // The view points into a local buffer, so a sink that keeps the line must copy it.
    _sink(line);
  }
}

}  // namespace kelvor::app
