/*
 * Runs coroutines on behalf of Behaviours and resumes them when their waits fall due.
 * RoutineScheduler keeps each started coroutine in a slot, and a slot index with its generation
 * identifies it in handles, waits and parent links. Start runs a routine up to its first
 * suspension; awaiting a wait files it in a list through Register, and awaiting another routine
 * goes through StartChild. The Resume...Waits passes work from the clock last given to SetClock,
 * so that must be updated first. Running a routine may grow the slot table, so slot references
 * must not be kept across a resume.
 */
#include "engine/core/Routine.h"

#include <climits>
#include <exception>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/detail/EngineState.h"
#include "engine/core/detail/RoutineFramePool.h"
#include "engine/core/detail/RoutineScheduler.h"

namespace engine {

// Destroys the frame held so far and empties the source, so that one Routine at a time owns a
// frame.
Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (_handle) _handle.destroy();
    _handle = other._handle;
    other._handle = nullptr;
  }
  return *this;
}

// A routine that was never started still owns its frame.
Routine::~Routine() {
  if (_handle) _handle.destroy();
}

bool Routine::ChildAwaiter::await_suspend(std::coroutine_handle<detail::RoutinePromise> parent) {
  auto c = child;
  // Gives up the handle before the child runs: StartChild passes the frame to a slot, and Free may
  // destroy it before this call returns.
  child = nullptr;
  return parent.promise().scheduler->StartChild(parent, c);
}

bool RoutineHandle::IsRunning() const {
  detail::EngineState* state = detail::TryCurrentState();
  return state != nullptr && state->routines.IsRunning(*this);
}

namespace detail {

// The size covers the whole coroutine frame, not just the promise; operator delete passes it back
// to the pool.
void* RoutinePromise::operator new(std::size_t size) { return RoutineFramePool::Allocate(size); }

void RoutinePromise::operator delete(void* frame, std::size_t size) noexcept { RoutineFramePool::Free(frame, size); }

void RoutinePromise::unhandled_exception() const {
  try {
    // Rethrows the exception in flight to learn its type. Both handlers swallow it, so it does not
    // escape into the code that resumed the routine.
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("Routine stopped by an exception: ") + e.what());
  } catch (...) {
    Log::Error("Routine stopped by an unknown exception");
  }
}

void WaitBase::await_suspend(std::coroutine_handle<RoutinePromise> h) const {
  h.promise().scheduler->Register(h, *this);
}

// Destroys the frames directly instead of through Free, so no owner is dereferenced here.
RoutineScheduler::~RoutineScheduler() {
  for (Slot& s : _slots) {
    if (s.active && s.handle) s.handle.destroy();
  }
}

uint32_t RoutineScheduler::Acquire(Behaviour* owner, std::coroutine_handle<RoutinePromise> handle) {
  uint32_t index;
  if (!_free.empty()) {
    index = _free.back();
    _free.pop_back();
  } else {
    index = static_cast<uint32_t>(_slots.size());
    _slots.emplace_back();
  }
  Slot& s = _slots[index];
  s.handle = handle;
  s.owner = owner;
  s.active = true;
  s.executing = false;
  s.stopRequested = false;
  // Continuation 0 means no parent; a reused slot would otherwise keep the link of its former
  // routine.
  s.continuation = 0;
  s.continuationGeneration = 0;
  // Must be set before the first resume, since Register and StartChild find the scheduler and slot
  // through the promise.
  handle.promise().scheduler = this;
  handle.promise().slot = index;
  ++owner->_routineCount;
  ++_running;
  return index;
}

void RoutineScheduler::Free(uint32_t index) {
  Slot& s = _slots[index];
  if (s.handle) s.handle.destroy();
  s.handle = nullptr;
  if (s.owner) --s.owner->_routineCount;
  s.owner = nullptr;
  s.active = false;
  // Makes old handles, waits and parent links to this slot stale. After 4294967295 the counter
  // goes to 1, skipping 0.
  if (++s.generation == 0) s.generation = 1;
  _free.push_back(index);
  --_running;
}

// Returns true if the routine is suspended again, false if its slot was freed. The promise can be
// read after resume because Stop and StopAll only flag an executing routine.
bool RoutineScheduler::RunOnce(uint32_t index) {
  Slot* s = &_slots[index];
  s->executing = true;
  std::coroutine_handle<RoutinePromise> h = s->handle;
  h.resume();
  s = &_slots[index];  // the slot table may have grown while the routine ran
  s->executing = false;
  if (s->stopRequested || h.promise().done) {
    Free(index);
    return false;
  }
  return true;
}

void RoutineScheduler::Resume(uint32_t index) {
  // Finishing a child resumes its parent; loop instead of recursing.
  for (;;) {
    // Copied before the run, since RunOnce may free the slot and a later Acquire clears the link.
    // If A awaits B and B awaits C, the end of C continues B, and the end of B continues A.
    const uint32_t parent = _slots[index].continuation;
    const uint32_t parentGeneration = _slots[index].continuationGeneration;
    const bool stopped = _slots[index].stopRequested;
    if (RunOnce(index)) return;
    if (stopped || parent == 0 || !Valid(parent, parentGeneration)) return;
    // A child that was stopped leaves its parent waiting, as with a wait that never ends.
    index = parent;
  }
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, std::coroutine_handle<RoutinePromise> handle) {
  const uint32_t index = Acquire(&owner, handle);
  // Taken before the run, because Free changes the generation. A routine that ends at once yields
  // an empty handle.
  RoutineHandle result{index, _slots[index].generation};
  if (!RunOnce(index)) return RoutineHandle{};
  return result;
}

// Runs the child inside the parent's await_suspend, where false lets the parent continue without
// suspending. The parent's owner and generation are read before Acquire, which may move the slots.
bool RoutineScheduler::StartChild(std::coroutine_handle<RoutinePromise> parent,
                                  std::coroutine_handle<RoutinePromise> child) {
  const uint32_t parentSlot = parent.promise().slot;
  Behaviour* owner = _slots[parentSlot].owner;
  const uint32_t parentGeneration = _slots[parentSlot].generation;
  const uint32_t index = Acquire(owner, child);
  if (!RunOnce(index)) return false;  // finished at once: the parent goes on
  _slots[index].continuation = parentSlot;
  _slots[index].continuationGeneration = parentGeneration;
  return true;
}

// A suspended routine is freed at once; an executing one is flagged and freed by RunOnce when it
// next suspends, as its frame is still in use. Stale handles are ignored.
void RoutineScheduler::Stop(RoutineHandle handle) {
  if (!Valid(handle.index, handle.generation)) return;
  Slot& s = _slots[handle.index];
  if (s.executing) {
    s.stopRequested = true;
  } else {
    Free(handle.index);
  }
}

void RoutineScheduler::StopAll(const Behaviour& owner) {
  if (owner._routineCount == 0) return;
  for (uint32_t i = 1; i < _slots.size() && owner._routineCount > 0; ++i) {
    Slot& s = _slots[i];
    if (!s.active || s.owner != &owner) continue;
    if (s.executing) {
      s.stopRequested = true;
    } else {
      Free(i);
    }
  }
}

// Reports false from the moment a stop is requested, even while the frame still exists.
bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  return Valid(handle.index, handle.generation) && !_slots[handle.index].stopRequested;
}

void RoutineScheduler::Register(std::coroutine_handle<RoutinePromise> h, const WaitBase& wait) {
  const uint32_t index = h.promise().slot;
  Slot& s = _slots[index];
  if (s.stopRequested) return;  // freed when the current resume returns
  Wait w{index, s.generation, _frame, 0, nullptr, false};
  switch (wait.kind) {
    case WaitKind::Frames:
      // Waiting 1 frame from frame 10 gives due 11. An amount of 0 also resumes in frame 11,
      // because Process requires afterFrame, here 10, to be below the current frame.
      w.due = static_cast<double>(_frame) + wait.amount;
      _frames.push_back(w);
      break;
    case WaitKind::Seconds:
      w.due = _time + wait.amount;
      _seconds.push_back(w);
      break;
    case WaitKind::RealtimeSeconds:
      w.due = _realtime + wait.amount;
      _realtimeSeconds.push_back(w);
      break;
    case WaitKind::Until:
      w.predicate = wait.predicate;
      w.invert = wait.invert;
      _until.push_back(w);
      break;
    case WaitKind::FixedUpdate:
      _fixed.push_back(w);
      break;
    case WaitKind::EndOfFrame:
      // Lets the wait end in the frame that registered it: in frame 10, afterFrame is 9 and passes
      // the test in Process.
      w.afterFrame = _frame - 1;
      _endOfFrame.push_back(w);
      break;
  }
}

template <class Due>
void RoutineScheduler::Process(std::vector<Wait>& list, int64_t frame, Due isDue) {
  if (list.empty()) return;
  // Routines resumed here may wait again; they join `list` and are looked at next time.
  std::vector<Wait> scratch;
  // Borrows the spare buffer to keep its capacity between passes. After the second swap scratch
  // holds the waits and list is empty, so a resumed routine can register without disturbing the
  // loop.
  scratch.swap(_scratch);
  scratch.swap(list);
  for (const Wait& w : scratch) {
    // Waits of stopped routines are not removed by Free; they drop out here through their old
    // generation.
    if (!Valid(w.slot, w.generation)) continue;
    if (w.afterFrame < frame && isDue(w)) {
      Resume(w.slot);
    } else {
      list.push_back(w);
    }
  }
  scratch.clear();
  scratch.swap(_scratch);
}

void RoutineScheduler::SetClock(int64_t frame, double time, double realtime) {
  _frame = frame;
  _time = time;
  _realtime = realtime;
}

// Kinds run in this order. A routine resumed from _frames may file a wait in _seconds before that
// list is processed, and the afterFrame test holds it until a later frame.
void RoutineScheduler::ResumeFrameWaits() {
  Process(_frames, _frame, [&](const Wait& w) { return static_cast<double>(_frame) >= w.due; });
  // The epsilon accepts a clock that rounding has left just short of the due time.
  Process(_seconds, _frame, [&](const Wait& w) { return _time + kTimeEpsilon >= w.due; });
  Process(_realtimeSeconds, _frame, [&](const Wait& w) { return _realtime + kTimeEpsilon >= w.due; });
  // With invert false the wait ends once the predicate is true; with invert true, once it is
  // false.
  Process(_until, _frame, [&](const Wait& w) { return (*w.predicate)() != w.invert; });
}

// Waits registered during this fixed step join the list after the swap, so they belong to the
// next fixed step; the frame rule does not apply here.
void RoutineScheduler::ResumeFixedUpdateWaits() {
  Process(_fixed, INT64_MAX, [](const Wait&) { return true; });
}

// Waits filed earlier in the frame end here; those filed by routines resumed in this pass stay for
// the next one.
void RoutineScheduler::ResumeEndOfFrameWaits() {
  Process(_endOfFrame, _frame, [](const Wait&) { return true; });
}

}  // namespace detail
}  // namespace engine
