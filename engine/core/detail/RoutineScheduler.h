#pragma once
// Internal: owns every running routine of one engine and resumes them at their points of the
// frame. Coroutine frames are only ever destroyed here, outside of their own execution.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {
class Behaviour;
namespace detail {

// Times are sums of float frame steps: a wait of 0.1 s after five 0.02 s frames must be due even
// though the sums differ in the last bits.
inline constexpr double kTimeEpsilon = 1e-6;

class RoutineScheduler {
 public:
  ~RoutineScheduler();

  RoutineHandle Start(Behaviour& owner, std::coroutine_handle<RoutinePromise> handle);
  // Runs `child` for `parent`: true when the parent must suspend until the child finishes.
  bool StartChild(std::coroutine_handle<RoutinePromise> parent, std::coroutine_handle<RoutinePromise> child);
  void Stop(RoutineHandle handle);
  void StopAll(const Behaviour& owner);
  bool IsRunning(RoutineHandle handle) const;
  void Register(std::coroutine_handle<RoutinePromise> h, const WaitBase& wait);

  // Frame points. SetClock runs at the start of every frame and fixed step.
  void SetClock(int64_t frame, double time, double realtime);
  void ResumeFrameWaits();
  void ResumeFixedUpdateWaits();
  void ResumeEndOfFrameWaits();
  size_t runningCount() const { return _running; }

 private:
  struct Slot {
    std::coroutine_handle<RoutinePromise> handle;
    Behaviour* owner = nullptr;
    uint32_t generation = 1;
    bool active = false;
    bool executing = false;
    bool stopRequested = false;
    uint32_t continuation = 0;  // parent slot, 0 for none
    uint32_t continuationGeneration = 0;
  };
  struct Wait {
    uint32_t slot;
    uint32_t generation;
    int64_t afterFrame;  // never resumed in or before this frame
    double due;          // frames: target frame; seconds: target time
    const std::function<bool()>* predicate;
    bool invert;
  };
  uint32_t Acquire(Behaviour* owner, std::coroutine_handle<RoutinePromise> handle);
  void Free(uint32_t slot);
  void Resume(uint32_t slot);
  // Runs one slot until it suspends; false when it finished or was stopped (slot freed then).
  bool RunOnce(uint32_t slot);
  bool Valid(uint32_t slot, uint32_t generation) const {
    return slot < _slots.size() && _slots[slot].active && _slots[slot].generation == generation;
  }
  template <class Due>
  void Process(std::vector<Wait>& list, int64_t frame, Due isDue);

  std::vector<Slot> _slots{1};
  std::vector<uint32_t> _free;
  size_t _running = 0;
  int64_t _frame = -1;  // the frame in progress, or the last completed one between frames
  double _time = 0;
  double _realtime = 0;
  std::vector<Wait> _frames, _seconds, _realtimeSeconds, _until, _fixed, _endOfFrame, _scratch;
};

}  // namespace detail
}  // namespace engine
