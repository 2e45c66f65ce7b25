#pragma once
// Small enumerations shared by the tween API.
#include <cstddef>
#include <cstdint>

#include "engine/core/SmallFunction.h"

namespace engine::tween {

// Tween callbacks keep their captures inline up to this many bytes (a handle and two pairs of
// colours fit), so making a tween and setting its callbacks allocates nothing.
inline constexpr size_t kCallbackCapacity = 80;
using Callback = SmallFunction<void(), kCallbackCapacity>;
using FloatSetter = SmallFunction<void(float), kCallbackCapacity>;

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
