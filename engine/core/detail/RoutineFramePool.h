#pragma once
// Where routine frames live. A routine's coroutine frame is a heap block of a size fixed by its
// function; the game starts the same few routines over and over (a pulse on every pick-up, a
// fly-in per box), so freed frames are kept in lists by size and handed out again, and a routine
// started once before costs no allocation. One pool per thread; blocks go back to the heap when
// the thread ends.
#include <cstddef>

namespace engine::detail {

class RoutineFramePool {
 public:
  static void* Allocate(std::size_t size);
  // `size` is the one given to Allocate.
  static void Free(void* frame, std::size_t size) noexcept;
};

}  // namespace engine::detail
