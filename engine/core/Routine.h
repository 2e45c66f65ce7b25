#pragma once
// Routines: multi-frame behaviour written as C++20 coroutines. A function returning
// engine::Routine may `co_await` any of the waits below, or another Routine (which then runs as a
// child and resumes the parent when it finishes). Start one with Behaviour::StartCoroutine; it
// belongs to that behaviour and stops with it.
//
//   engine::Routine Fade() {
//     co_await engine::WaitSeconds(0.5f);
//     ...
//   }
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace engine {

class Behaviour;

namespace detail {
class RoutineScheduler;
struct RoutinePromise;
struct LifecycleAccess;
class EngineState;
class CallbackList;
}  // namespace detail

// Identifies a started routine; empty once it has finished or been stopped.
struct RoutineHandle {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }
};

class [[nodiscard]] Routine {
 public:
  using promise_type = detail::RoutinePromise;
  Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = nullptr; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  struct ChildAwaiter {
    std::coroutine_handle<detail::RoutinePromise> child;
    bool await_ready() const noexcept { return !child; }
    bool await_suspend(std::coroutine_handle<detail::RoutinePromise> parent);
    void await_resume() const noexcept {}
  };
  // Runs this routine as a child of the awaiting one (same owner).
  ChildAwaiter operator co_await() && noexcept {
    ChildAwaiter a{_handle};
    _handle = nullptr;
    return a;
  }

 private:
  friend struct detail::RoutinePromise;
  friend class Behaviour;
  explicit Routine(std::coroutine_handle<detail::RoutinePromise> h) : _handle(h) {}
  std::coroutine_handle<detail::RoutinePromise> _handle;
};

namespace detail {

struct RoutinePromise {
  RoutineScheduler* scheduler = nullptr;
  uint32_t slot = 0;
  bool done = false;

  // Frames are recycled (RoutineFramePool): a routine started again costs no allocation.
  static void* operator new(std::size_t size);
  static void operator delete(void* frame, std::size_t size) noexcept;

  Routine get_return_object() noexcept {
    return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
  }
  std::suspend_always initial_suspend() const noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> h) const noexcept { h.promise().done = true; }
    void await_resume() const noexcept {}
  };
  FinalAwaiter final_suspend() const noexcept { return {}; }
  void return_void() const noexcept {}
  void unhandled_exception() const;
};

enum class WaitKind : uint8_t { Frames, Seconds, RealtimeSeconds, Until, FixedUpdate, EndOfFrame };

// Common part of every wait: registers the suspended routine with its scheduler.
struct WaitBase {
  WaitKind kind;
  double amount = 0;  // frames or seconds
  const std::function<bool()>* predicate = nullptr;
  bool invert = false;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<RoutinePromise> h) const;
  void await_resume() const noexcept {}
};

}  // namespace detail

// Resumes in the next frame, after Update.
inline detail::WaitBase NextFrame() { return {detail::WaitKind::Frames, 1}; }
// Resumes after `frames` frames (at least one).
inline detail::WaitBase WaitFrames(int frames) { return {detail::WaitKind::Frames, static_cast<double>(frames < 1 ? 1 : frames)}; }
// Resumes once `seconds` of scaled time have passed (never before the next frame).
inline detail::WaitBase WaitSeconds(float seconds) { return {detail::WaitKind::Seconds, seconds}; }
// As WaitSeconds, in unscaled time: keeps counting while the time scale is 0.
inline detail::WaitBase WaitSecondsRealtime(float seconds) { return {detail::WaitKind::RealtimeSeconds, seconds}; }
// Resumes after the next physics step.
inline detail::WaitBase WaitForFixedUpdate() { return {detail::WaitKind::FixedUpdate}; }
// Resumes after this frame has been rendered.
inline detail::WaitBase WaitForEndOfFrame() { return {detail::WaitKind::EndOfFrame}; }

// Resumes in the first frame (after the current one) in which the predicate is true / false.
// GCC 12 destroys the temporaries of a co_await operand twice: when the predicate captures
// anything with a destructor (a shared_ptr, a string), name the wait first
// (`engine::WaitUntil done([state] {...}); co_await done;`). Capturing `this` or plain values
// is safe either way.
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> p, bool invert = false) : predicate(std::move(p)), inverted(invert) {}
  std::function<bool()> predicate;
  bool inverted;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const {
    detail::WaitBase{detail::WaitKind::Until, 0, &predicate, inverted}.await_suspend(h);
  }
  void await_resume() const noexcept {}
};
struct WaitWhile : WaitUntil {
  explicit WaitWhile(std::function<bool()> p) : WaitUntil(std::move(p), true) {}
};

}  // namespace engine
