#pragma once
// TweenHandle: a weak, copyable name for one tween (slot index plus a generation that is never
// reused). It never owns the tween; once the tween is killed or completed-and-auto-killed every
// call on the handle is a harmless no-op and IsActive() is false. Keep handles across frames.
//
// The settings return the handle so they chain on creation:
//   tween::LocalMove(t, {0, 0, 5}, 0.5f).SetEase(Ease::InQuad).SetDelay(0.1f).OnComplete(done);
// Set them in the frame the tween is made: the delay counts from the tween's first phase and a
// relative end is resolved when it starts, so later changes to those are ignored; the ease, the
// loops and the callbacks may change while it runs.
#include <cstdint>

#include "engine/math/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace engine {
class Object;
}

namespace engine::tween {

namespace detail {
struct HandleAccess;
}

class TweenHandle {
 public:
  TweenHandle() = default;

  // Alive: not killed, not auto-killed after completing, its engine still running. A tween
  // nested in a sequence is alive as long as the sequence is.
  bool IsActive() const;
  // Played to its end (and kept because auto-kill is off), or nested and done for this loop.
  bool IsComplete() const;

  // Stops the tween where it is. With complete, a top-level tween first jumps to its end value
  // and calls OnComplete. OnKill runs in both cases. Killing a sequence kills its tweens.
  void Kill(bool complete = false) const;
  // Jumps to the end value (the end of the last loop; of the current loop for infinite loops)
  // and calls OnComplete; then kills it unless auto-kill is off. Ignored for nested tweens,
  // which follow their sequence.
  void Complete() const;
  // Plays a top-level tween again from its start values, delay included.
  void Restart() const;

  // Ease of the progress (default Ease::OutQuad; shakes and sequences default to Linear).
  TweenHandle SetEase(Ease ease) const;
  // Seconds to wait before the first loop starts; never repeated by loops.
  TweenHandle SetDelay(float seconds) const;
  // loops: total number of plays, -1 for endless (0 is treated as 1).
  TweenHandle SetLoops(int loops, LoopType type = LoopType::Restart) const;
  // The end value is an offset from the start value captured when the tween starts.
  TweenHandle SetRelative(bool relative = true) const;
  // Normal tweens run in the frame's tween phase with Time::deltaTime (scaled), or
  // Time::unscaledDeltaTime with ignoreTimeScale; fixed tweens advance one fixed step per fixed
  // step (in real time with ignoreTimeScale, though no fixed step runs while time is paused).
  TweenHandle SetUpdate(UpdateType type, bool ignoreTimeScale = false) const;
  // Off: a finished tween stays alive (IsComplete) until killed, so it can be restarted.
  TweenHandle SetAutoKill(bool autoKill) const;
  // The object that Kill(target) matches and whose destruction stops the tween silently.
  // Transform tweens target their Transform already. The object is held by a weak Ref.
  TweenHandle SetTarget(Object& target) const;

  // Called after every update that changed the value. Replaces any earlier callback.
  TweenHandle OnUpdate(Callback callback) const;
  // Called once when the tween has played all its loops.
  TweenHandle OnComplete(Callback callback) const;
  // Called when the tween is removed (killed or auto-killed), after OnComplete. Not called when
  // the tween stops because its target was destroyed, nor when the engine shuts down.
  TweenHandle OnKill(Callback callback) const;

  friend bool operator==(const TweenHandle&, const TweenHandle&) = default;

 protected:
  friend struct detail::HandleAccess;
  TweenHandle(uint32_t index, uint32_t generation) : _index(index), _generation(generation) {}
  uint32_t _index = 0;
  uint32_t _generation = 0;  // 0: the empty handle
};

}  // namespace engine::tween
