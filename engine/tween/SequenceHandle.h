#pragma once
// A sequence is a tween that plays other tweens on its own timeline. The tweens put into it stop
// running on their own and are driven by the sequence: each starts (captures its start value)
// when the sequence's time reaches it, so a move appended after another move on the same object
// starts where the first one ended. Build a sequence in the frame it is made; once it has
// started playing, or once it is itself nested in another sequence, it can no longer change.
//
// Callbacks put on the timeline run when the time passes them going forward. A nested tween's
// own delay and loops count within its slot; endless loops are played once.
#include <utility>

#include "engine/tween/TweenHandle.h"

namespace engine::tween {

class SequenceHandle : public TweenHandle {
 public:
  SequenceHandle() = default;

  // Places `tween` at the current end of the sequence. The tween must be fresh: not started,
  // not nested elsewhere. A refused tween is logged and left running on its own.
  SequenceHandle Append(TweenHandle tween) const;
  // Places `tween` at the start time of the tween or callback placed last.
  SequenceHandle Join(TweenHandle tween) const;
  // Places `tween` at `atSeconds` from the start of the sequence.
  SequenceHandle Insert(float atSeconds, TweenHandle tween) const;
  // Extends the end of the sequence by `seconds` of nothing.
  SequenceHandle AppendInterval(float seconds) const;
  // Runs `callback` when the time reaches the current end of the sequence.
  SequenceHandle AppendCallback(Callback callback) const;
  // Runs `callback` when the time reaches `atSeconds`.
  SequenceHandle InsertCallback(float atSeconds, Callback callback) const;

  // Length of one loop in seconds.
  float Duration() const;

  // The settings of TweenHandle, keeping the sequence type for chaining.
  SequenceHandle SetEase(Ease ease) const { return Keep(TweenHandle::SetEase(ease)); }
  SequenceHandle SetDelay(float seconds) const { return Keep(TweenHandle::SetDelay(seconds)); }
  SequenceHandle SetLoops(int loops, LoopType type = LoopType::Restart) const {
    return Keep(TweenHandle::SetLoops(loops, type));
  }
  SequenceHandle SetUpdate(UpdateType type, bool ignoreTimeScale = false) const {
    return Keep(TweenHandle::SetUpdate(type, ignoreTimeScale));
  }
  SequenceHandle SetAutoKill(bool autoKill) const { return Keep(TweenHandle::SetAutoKill(autoKill)); }
  SequenceHandle SetTarget(Object& target) const { return Keep(TweenHandle::SetTarget(target)); }
  SequenceHandle OnUpdate(Callback callback) const {
    return Keep(TweenHandle::OnUpdate(std::move(callback)));
  }
  SequenceHandle OnComplete(Callback callback) const {
    return Keep(TweenHandle::OnComplete(std::move(callback)));
  }
  SequenceHandle OnKill(Callback callback) const {
    return Keep(TweenHandle::OnKill(std::move(callback)));
  }

 private:
  friend struct detail::HandleAccess;
  using TweenHandle::TweenHandle;
  SequenceHandle Keep(const TweenHandle&) const { return *this; }
};

}  // namespace engine::tween
