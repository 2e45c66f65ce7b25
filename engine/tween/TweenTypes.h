#pragma once
// Small enumerations shared by the tween API.
#include <cstdint>

namespace engine::tween {

// Which phase of the frame advances a tween: the tween phase after Update (Normal) or each fixed
// step after FixedUpdate (Fixed).
enum class UpdateType : uint8_t { Normal, Fixed };

// How a looping tween starts its next loop: from the start again (Restart), backwards from the
// end (Yoyo), or from the end of the previous loop carrying the change on (Incremental).
enum class LoopType : uint8_t { Restart, Yoyo, Incremental };

// Fast turns along the shortest arc to the end rotation; FastBeyond360 interpolates the Euler
// angles, so an end of (0, 720, 0) from identity makes two full turns.
enum class RotateMode : uint8_t { Fast, FastBeyond360 };

}  // namespace engine::tween
