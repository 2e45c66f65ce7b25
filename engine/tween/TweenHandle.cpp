/*
 * Lets callers control and configure a tween through a handle holding only an index and a
 * generation. Each method looks the tween up afresh, and if it or the manager is gone the method
 * does nothing or returns false. Setters write straight into the tween's data, callbacks go
 * through SetCallback, and killing, completing and restarting are left to the store. Setters
 * return the handle so that calls can be chained.
 */
#include "engine/tween/TweenHandle.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/detail/TweenStore.h"

namespace engine::tween {
namespace {

// The result of one lookup, meant to be used at once and not kept. Test it as a bool before using
// `tween`: `store` can be set while `tween` is null.
struct Found {
  detail::TweenStore* store;
  detail::TweenData* tween;
  uint32_t index;
  explicit operator bool() const { return tween != nullptr; }
};

Found Lookup(uint32_t index, uint32_t generation) {
  TweenManager* manager = TweenManager::TryGet();
  if (manager == nullptr) return {nullptr, nullptr, index};
  detail::TweenStore& store = manager->store();
  return {&store, store.Find(index, generation), index};
}

// `member` picks the callback field and `flag` must be the matching has... field of the same
// tween, since the two are changed together. When the change is refused, both keep their old
// values.
void SetCallback(const Found& f, Callback detail::Extras::*member, bool& flag,
                 Callback callback) {
  detail::Extras& extras = f.store->ExtrasOf(f.index);
  // Replacing a callback while it runs would destroy the code being executed.
  if (extras.busy > 0) {
    Log::Error("Tween: callbacks cannot be replaced from inside a callback of the same tween");
    return;
  }
  // Read before the move below, after which `callback` no longer tells whether it held anything.
  // Passing an empty callback clears the slot.
  flag = static_cast<bool>(callback);
  extras.*member = std::move(callback);
}

}  // namespace

bool TweenHandle::IsActive() const { return static_cast<bool>(Lookup(_index, _generation)); }

bool TweenHandle::IsComplete() const {
  const Found f = Lookup(_index, _generation);
  // False for a tween that is gone, even if it ran to its end first.
  return f && f.tween->complete;
}

void TweenHandle::Kill(bool complete) const {
  if (const Found f = Lookup(_index, _generation)) f.store->Kill(f.index, complete);
}

void TweenHandle::Complete() const {
  if (const Found f = Lookup(_index, _generation)) f.store->Complete(f.index);
}

void TweenHandle::Restart() const {
  if (const Found f = Lookup(_index, _generation)) f.store->Restart(f.index);
}

TweenHandle TweenHandle::SetEase(Ease ease) const {
  if (const Found f = Lookup(_index, _generation)) f.tween->ease = ease;
  return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
  const Found f = Lookup(_index, _generation);
  if (!f) return *this;
  if (f.tween->parent != detail::kNone) {
    Log::Warning("Tween: the delay of a nested tween cannot change");
  } else if (!f.tween->touched) {
    // Both fields are set so that the countdown begins from the new delay. Negative values become
    // 0.
    f.tween->delay = f.tween->delayLeft = seconds > 0.0f ? seconds : 0.0f;
  }
  return *this;
}

TweenHandle TweenHandle::SetLoops(int loops, LoopType type) const {
  const Found f = Lookup(_index, _generation);
  if (!f) return *this;
  if (f.tween->parent != detail::kNone) {
    Log::Warning("Tween: the loops of a nested tween cannot change");
    return *this;
  }
  // Any negative count is stored as -1 and 0 becomes 1, so -3 gives -1 and 4 stays 4. Unlike the
  // delay, this can change after the tween has been touched.
  f.tween->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
  f.tween->loopType = type;
  return *this;
}

TweenHandle TweenHandle::SetRelative(bool relative) const {
  // Ignored without a message once the tween has started.
  if (const Found f = Lookup(_index, _generation); f && !f.tween->started) f.tween->relative = relative;
  return *this;
}

TweenHandle TweenHandle::SetUpdate(UpdateType type, bool ignoreTimeScale) const {
  if (const Found f = Lookup(_index, _generation)) {
    f.tween->updateType = type;
    f.tween->ignoreTimeScale = ignoreTimeScale;
  }
  return *this;
}

TweenHandle TweenHandle::SetAutoKill(bool autoKill) const {
  if (const Found f = Lookup(_index, _generation)) f.tween->autoKill = autoKill;
  return *this;
}

TweenHandle TweenHandle::SetTarget(Object& target) const {
  const Found f = Lookup(_index, _generation);
  if (!f) return *this;
  // Transform tweens keep the target they were made with; only other kinds, such as Float, Delay
  // and sequences, can be given a new one.
  if (detail::IsTransformKind(f.tween->kind)) {
    Log::Warning("Tween: a transform tween always targets its Transform");
    return *this;
  }
  f.tween->target = Ref<Object>(target);
  f.tween->hasTarget = true;
  return *this;
}

TweenHandle TweenHandle::OnUpdate(Callback callback) const {
  // If the tween is gone, the callback is dropped without being called. The same holds for
  // OnComplete and OnKill.
  if (const Found f = Lookup(_index, _generation)) {
    SetCallback(f, &detail::Extras::onUpdate, f.tween->hasOnUpdate, std::move(callback));
  }
  return *this;
}

TweenHandle TweenHandle::OnComplete(Callback callback) const {
  if (const Found f = Lookup(_index, _generation)) {
    SetCallback(f, &detail::Extras::onComplete, f.tween->hasOnComplete, std::move(callback));
  }
  return *this;
}

TweenHandle TweenHandle::OnKill(Callback callback) const {
  if (const Found f = Lookup(_index, _generation)) {
    // Refused, like the other two, while a callback of this tween is running, so an OnKill cannot
    // be set from inside its OnComplete.
    SetCallback(f, &detail::Extras::onKill, f.tween->hasOnKill, std::move(callback));
  }
  return *this;
}

}  // namespace engine::tween
