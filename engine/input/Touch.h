#pragma once
// One finger on the screen as the game sees it during the current frame.
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/math/Vector2.h"

namespace engine {

// Began and Ended/Cancelled each last exactly one frame; in between a finger is Moved in frames
// where its position changed and Stationary otherwise.
enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Cancelled };

// "began", "moved", "stationary", "ended", "cancelled" (the names used by scripted input).
std::string_view TouchPhaseName(TouchPhase phase);
std::optional<TouchPhase> TouchPhaseFromName(std::string_view name);

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vector2 position;       // pixels, origin at the bottom left of the screen
  Vector2 deltaPosition;  // pixels moved since the previous frame
  Vector2 startPosition;  // where the finger went down
  float time = 0.0f;      // unscaled engine seconds of the last event that changed this touch

  bool isDown() const { return phase != TouchPhase::Ended && phase != TouchPhase::Cancelled; }
};

}  // namespace engine
