/*
 * Builds a sequence by placing tweens and callbacks at start times on its timeline. The public
 * methods turn their arguments into a start time or a marker for "none given" and pass it to Add
 * or AddCallback, which look up the sequence and hand the child to the store. Calls on a sequence
 * that is gone do nothing, and the building methods return the same handle for chaining.
 */
#include "engine/tween/SequenceHandle.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/detail/TweenStore.h"

namespace engine::tween {
namespace {

using detail::HandleAccess;

// The sequence and the store, or nulls when either is gone.
detail::TweenData* Live(detail::TweenStore*& store, uint32_t index, uint32_t generation) {
  TweenManager* manager = TweenManager::TryGet();
  if (manager == nullptr) return nullptr;
  // The store is filled in even when the sequence is not found, so callers test the returned
  // pointer and not `store`.
  store = &manager->store();
  return store->Find(index, generation);
}

void Add(uint32_t index, uint32_t generation, const TweenHandle& tween, bool join, float at) {
  detail::TweenStore* store = nullptr;
  detail::TweenData* sequence = Live(store, index, generation);
  if (sequence == nullptr) return;
  if (store->Find(HandleAccess::Index(tween), HandleAccess::Generation(tween)) == nullptr) {
    Log::Error("Tween sequence: the tween to add is not alive");
    return;
  }
  // A negative `at` means no time was given. With a duration of 2 and the last child placed at
  // 1.5, Append starts at 2, Join at 1.5 and Insert at 0.5 starts at 0.5.
  const float start = at >= 0.0f ? at : (join ? store->ExtrasOf(index).lastStart : sequence->duration);
  store->AddToSequence(index, HandleAccess::Index(tween), start);
}

// The callback becomes the OnComplete of a child tween of zero length placed at `start`.
void AddCallback(uint32_t index, uint32_t generation, Callback callback, float at) {
  detail::TweenStore* store = nullptr;
  detail::TweenData* sequence = Live(store, index, generation);
  if (sequence == nullptr) return;
  const float start = at >= 0.0f ? at : sequence->duration;
  const uint32_t child = store->Create(detail::Kind::Callback, 0.0f, nullptr);
  // A refused child is killed, since no handle to it exists outside this function. It has no
  // callback yet, so the refused callback is dropped without running.
  if (!store->AddToSequence(index, child, start)) {
    store->Kill(child, false);
    return;
  }
  store->At(child).hasOnComplete = static_cast<bool>(callback);
  store->ExtrasOf(child).onComplete = std::move(callback);
}

}  // namespace

SequenceHandle SequenceHandle::Append(TweenHandle tween) const {
  Add(_index, _generation, tween, false, -1.0f);
  return *this;
}

SequenceHandle SequenceHandle::Join(TweenHandle tween) const {
  Add(_index, _generation, tween, true, -1.0f);
  return *this;
}

SequenceHandle SequenceHandle::Insert(float atSeconds, TweenHandle tween) const {
  // Clamped to 0 because Add reads a negative time as "append": Insert(-2, tween) goes to the
  // start, not the end.
  Add(_index, _generation, tween, false, atSeconds > 0.0f ? atSeconds : 0.0f);
  return *this;
}

SequenceHandle SequenceHandle::AppendInterval(float seconds) const {
  detail::TweenStore* store = nullptr;
  detail::TweenData* sequence = Live(store, _index, _generation);
  if (sequence == nullptr) return *this;
  // No child is added here, so this method checks for itself that the sequence may still change.
  if (sequence->touched || sequence->parent != detail::kNone) {
    Log::Error("Tween sequence: a sequence that has started or is nested cannot change");
  } else if (seconds > 0.0f) {
    // Zero and negative lengths are ignored. With a duration of 2, an interval of 0.5 makes the
    // next Append start at 2.5, while Join still uses the start of the last child placed.
    sequence->duration += seconds;
  }
  return *this;
}

SequenceHandle SequenceHandle::AppendCallback(Callback callback) const {
  AddCallback(_index, _generation, std::move(callback), -1.0f);
  return *this;
}

SequenceHandle SequenceHandle::InsertCallback(float atSeconds, Callback callback) const {
  AddCallback(_index, _generation, std::move(callback), atSeconds > 0.0f ? atSeconds : 0.0f);
  return *this;
}

float SequenceHandle::Duration() const {
  detail::TweenStore* store = nullptr;
  const detail::TweenData* sequence = Live(store, _index, _generation);
  return sequence != nullptr ? sequence->duration : 0.0f;
}

}  // namespace engine::tween
