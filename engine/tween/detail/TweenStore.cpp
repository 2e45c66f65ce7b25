/*
 * Plays tweens from a pool of reusable slots. Update walks them in creation order and passes each
 * top-level one that is due to Step, which spends the delay, has Start capture the start values
 * and turns elapsed time into a loop and a position for Render. ApplyLeaf writes a plain tween's
 * value, while a sequence goes through MoveSequence and RenderSequenceTime, which place its
 * children with RenderChild. User callbacks may free tweens or grow the pool, so after running one
 * the code checks the generation again and looks the slot up by index instead of trusting an old
 * reference.
 */
#include "engine/tween/detail/TweenStore.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine::tween::detail {
namespace {

// Process-wide so that a handle kept from an earlier engine can never name a new tween.
uint32_t NextGeneration() {
  static uint32_t next = 0;
  // Zero marks a free slot and the empty handle, so the counter skips it when it wraps.
  if (++next == 0) ++next;
  return next;
}

// t is not clamped: overshooting eases and incremental loops pass values outside 0 to 1. From 0 to
// 5 with t = 2.5 gives 12.5.
Vector3 LerpVector(Vector3 from, Vector3 to, float t) { return from + (to - from) * t; }

// Sequence time for a loop position: yoyo loops play backwards, then the ease maps the time.
float SequenceTime(const TweenData& s, int32_t loop, float position) {
  const float d = s.duration;
  if (!(d > 0.0f)) return 0.0f;
  float u = position / d;
  // Odd loops are the backward ones. With d = 2 and position 0.5, u goes from 0.25 to 0.75, which
  // is sequence time 1.5 under a linear ease.
  if (s.loopType == LoopType::Yoyo && (loop & 1) != 0) u = 1.0f - u;
  return EvaluateEase(s.ease, u) * d;
}

// A place in a tween's time: loops completed and seconds into the current loop.
struct Cursor {
  // Zero-based, so a tween of three loops ends in loop 2.
  int32_t loop;
  float position;
  bool finished;
};

// An endless tween ends at the end of its current loop, a finite one at the end of its last. With
// two yoyo loops that is loop 1, played backwards, so the end is the start value.
Cursor End(const TweenData& t) { return {t.loops < 0 ? t.loop : t.loops - 1, t.duration, true}; }

// Where a top-level tween is `dt` seconds on.
Cursor Advanced(const TweenData& t, float dt) {
  const float d = t.duration;
  // Without a length there is nothing to wrap or divide by, so even an endless tween finishes at
  // once.
  if (!(d > 0.0f)) return {t.loops < 0 ? 0 : t.loops - 1, 0.0f, true};
  float position = t.position + dt;
  int32_t loop = t.loop;
  if (position >= d) {
    // One long step may cross several loops: with d = 0.5, position 0.4 and dt 0.7 the sum 1.1
    // gives two wraps and leaves position 0.1.
    const float wraps = std::floor(position / d);
    position -= wraps * d;
    // Rounding in the subtraction can land just outside the loop, so such a result counts as the
    // loop's start.
    if (!(position >= 0.0f && position < d)) position = 0.0f;
    const float room = static_cast<float>(std::numeric_limits<int32_t>::max() - loop);
    loop += static_cast<int32_t>(std::min(wraps, room));
  }
  // Time left over past the last loop is dropped, so the final render uses the exact end position.
  if (t.loops >= 0 && loop >= t.loops) return End(t);
  // Endless loops only need the parity of the count, unless each loop builds on the last.
  if (t.loops < 0 && t.loopType != LoopType::Incremental && loop >= 2) loop &= 1;
  return {loop, position, false};
}

// Where a nested tween is `elapsed` seconds after its start; endless loops play once.
Cursor CursorAt(const TweenData& t, float elapsed) {
  const float d = t.duration;
  const int32_t loops = t.loops < 0 ? 1 : t.loops;
  // Counting an endless child as one loop matches the span that AddToSequence reserves for it.
  if (!(d > 0.0f) || elapsed >= d * static_cast<float>(loops)) return {loops - 1, d, true};
  if (!(elapsed > 0.0f)) return {0, 0.0f, false};
  // With d = 0.5, three loops and elapsed 1.2 this gives loop 2 and position 0.2. The min and the
  // clamp below absorb rounding near a loop boundary.
  const int32_t loop = std::min(static_cast<int32_t>(std::floor(elapsed / d)), loops - 1);
  const float position = std::clamp(elapsed - static_cast<float>(loop) * d, 0.0f, d);
  return {loop, position, false};
}

}  // namespace

// Reuses a free slot or grows the pool. Growing may move the tweens, so a TweenData reference must
// not be held across a call to this.
uint32_t TweenStore::Create(Kind kind, float duration, Object* target) {
  uint32_t index;
  if (!_freeTweens.empty()) {
    index = _freeTweens.back();
    _freeTweens.pop_back();
  } else {
    index = static_cast<uint32_t>(_tweens.size());
    _tweens.emplace_back();
    // The free list never outgrows the pool, so freeing never allocates.
    _freeTweens.reserve(_tweens.capacity());
  }
  TweenData& t = _tweens[index];
  t = TweenData{};
  t.generation = NextGeneration();
  t.kind = kind;
  // Written this way round so that a NaN duration becomes 0 too, as a negative one does.
  t.duration = duration > 0.0f ? duration : 0.0f;
  // A shake's vibrato and a sequence's timeline read as written only with linear time.
  if (kind == Kind::ShakePosition || kind == Kind::ShakeScale || kind == Kind::Sequence) {
    t.ease = Ease::Linear;
  }
  if (target != nullptr) {
    t.target = Ref<Object>(target);
    // Tells a tween that never had a target from one whose target is gone; ResolveTarget stops
    // only the second kind.
    t.hasTarget = true;
  }
  // The generation lets Update recognise an entry whose slot has since been freed or given to
  // another tween.
  _order.push_back({index, t.generation});
  ++_active;
  return index;
}

TweenData* TweenStore::Find(uint32_t index, uint32_t generation) {
  if (generation == 0 || !Alive(index, generation)) return nullptr;
  return &_tweens[index];
}

// Attaches an extras entry on first need, so a tween without callbacks or items takes none.
Extras& TweenStore::ExtrasOf(uint32_t index) {
  TweenData& t = _tweens[index];
  if (t.extras == kNone) {
    if (!_freeExtras.empty()) {
      t.extras = _freeExtras.back();
      _freeExtras.pop_back();
    } else {
      t.extras = static_cast<uint32_t>(_extras.size());
      _extras.emplace_back();
      // Room for every entry is reserved here so that ReleaseExtras can push without allocating;
      // doubling keeps these reservations rare.
      if (_freeExtras.capacity() < _extras.size()) _freeExtras.reserve(_extras.size() * 2);
    }
  }
  return _extras[t.extras];
}

std::vector<Vector3>& TweenStore::NewShakePath(uint32_t index) {
  uint32_t slot;
  if (!_freePaths.empty()) {
    slot = _freePaths.back();
    _freePaths.pop_back();
  } else {
    slot = static_cast<uint32_t>(_paths.size());
    _paths.emplace_back();
    _freePaths.reserve(_paths.capacity());
  }
  // The slot is kept in the tween so that Free can return the path to the free list.
  _tweens[index].v.shake.slot = slot;
  return _paths[slot];
}

// Runs one callback stored in an extras entry. A standard exception is logged and goes no further,
// so one failing callback does not end the pass over the other tweens.
template <class Member, class... Args>
void TweenStore::Call(uint32_t extras, Member member, Args... args) {
  // The entry must outlive the call even if the callback frees its tween.
  struct Busy {
    // Calls can nest when a callback leads back to the same tween, so busy is a count, and the
    // outermost call does the postponed release.
    TweenStore& store;
    uint32_t index;
    explicit Busy(TweenStore& s, uint32_t i) : store(s), index(i) { ++store._extras[index].busy; }
    ~Busy() {
      Extras& e = store._extras[index];
      if (--e.busy == 0 && e.pendingRelease) store.ReleaseExtras(index);
    }
  } busy(*this, extras);
  try {
    (_extras[extras].*member)(args...);
  } catch (const std::exception& e) {
    Log::Error(std::string("Tween callback failed: ") + e.what());
  }
}

void TweenStore::Update(UpdateType type, float deltaTime, float unscaledDeltaTime) {
  // Tweens made by callbacks during the pass are appended past `count`: they wait for the next.
  const size_t count = _order.size();
  constexpr size_t kLookAhead = 4;
  for (size_t i = 0; i < count; ++i) {
    // Shake paths live apart from the tweens; fetch them early so the walk does not wait.
    if (i + kLookAhead < count) {
      const TweenData& ahead = _tweens[_order[i + kLookAhead].index];
      if (ahead.kind == Kind::ShakePosition || ahead.kind == Kind::ShakeScale) {
        // A prefetch does not fault on a stale address, so the entry's generation needs no check
        // here.
        __builtin_prefetch(ahead.v.shake.path);
      }
    }
    // Copied because a callback may append to _order and move its storage.
    const Made made = _order[i];
    const TweenData& t = _tweens[made.index];
    // Skips stale entries, nested tweens (their sequence moves them), finished tweens kept for a
    // restart, and those of the other phase.
    if (t.generation != made.generation || t.parent != kNone || t.complete ||
        t.updateType != type) {
      continue;
    }
    Step(made.index, t.ignoreTimeScale ? unscaledDeltaTime : deltaTime);
  }
  // Compacts after the walk, since erasing during it would shift the indices. Finished tweens that
  // are kept stay listed, so Restart need not add them again.
  std::erase_if(_order, [this](const Made& m) {
    const TweenData& t = _tweens[m.index];
    return t.generation != m.generation || t.parent != kNone;
  });
}

// Returns false only when the tween had a target that no longer exists. A tween without one gives
// true and a null object.
bool TweenStore::ResolveTarget(const TweenData& t, Object*& object) const {
  if (!t.hasTarget) {
    object = nullptr;
    return true;
  }
  object = t.target.get();
  return object != nullptr;
}

void TweenStore::Step(uint32_t index, float dt) {
  TweenData& t = _tweens[index];
  Object* object = nullptr;
  if (!ResolveTarget(t, object)) {
    // A vanished target ends the tween silently, hence no OnKill.
    Free(index, false);
    return;
  }
  // Set even while the delay runs; from here on AddToSequence refuses the tween.
  t.touched = true;
  if (t.delayLeft > 0.0f) {
    t.delayLeft -= dt;
    if (t.delayLeft > 0.0f) return;
    // Time beyond the delay goes to the tween: with 0.1 left and dt 0.25, the first loop starts
    // 0.15 seconds in.
    dt = -t.delayLeft;
    t.delayLeft = 0.0f;
  } else if (!(dt > 0.0f) && t.started) {
    return;  // paused time changes nothing
  }
  // Runs after the delay, so start values are those at the end of the wait, not at creation.
  if (!t.started) Start(t, object);
  const uint32_t generation = t.generation;
  const Cursor cursor = Advanced(t, dt);
  // False means that a setter or a child's callback freed this tween, so its slot must not be
  // touched again.
  if (!Render(index, object, cursor.loop, cursor.position)) return;
  if (_tweens[index].hasOnUpdate) {
    Call(_tweens[index].extras, &Extras::onUpdate);
    if (!Alive(index, generation)) return;
  }
  if (!cursor.finished) return;
  if (!FinishLoops(index)) return;
  if (_tweens[index].autoKill) Free(index, true);
}

// Captures the start values and turns a relative end into an absolute one. The started flag is not
// cleared by Restart or ResetForReplay, so an offset is added once and replays reuse the first
// start values. A transform kind must have a live target here.
void TweenStore::Start(TweenData& t, Object* object) {
  t.started = true;
  auto* transform = IsTransformKind(t.kind) ? static_cast<Transform*>(object) : nullptr;
  auto& v = t.v;
  switch (t.kind) {
    case Kind::Move:
      v.vec.from = transform->position();
      // From (1, 0, 0) with an offset of (0, 0, 5), the end becomes (1, 0, 5).
      if (t.relative) v.vec.to = v.vec.from + v.vec.to;
      break;
    case Kind::LocalMove:
    case Kind::Jump:
      v.vec.from = transform->localPosition();
      if (t.relative) v.vec.to = v.vec.from + v.vec.to;
      break;
    case Kind::Scale:
      v.vec.from = transform->localScale();
      if (t.relative) v.vec.to = v.vec.from + v.vec.to;
      break;
    case Kind::RotateEuler:
      v.vec.from = transform->localEulerAngles();
      if (t.relative) v.vec.to = v.vec.from + v.vec.to;
      break;
    case Kind::RotateFast: {
      const Vector3 end = v.vec.to;  // shares storage with the turn
      const Quaternion from = transform->localRotation();
      const Quaternion to = Quaternion::Euler(t.relative ? from.eulerAngles() + end : end);
      // The shortest turn as an axis and an angle, so each update costs one sine and cosine.
      Quaternion delta = to * Quaternion::Inverse(from);
      // A quaternion and its negative are the same rotation; a negative w means more than half a
      // turn. A 270 degree turn has w of about -0.707, and flipping it gives 90 degrees the other
      // way.
      if (delta.w < 0.0f) delta = {-delta.x, -delta.y, -delta.z, -delta.w};
      // Rounding can push w slightly past 1, where acos would return NaN.
      const float half = std::acos(std::clamp(delta.w, -1.0f, 1.0f));
      const float s = std::sin(half);
      v.turn.from = from;
      // With almost no turn the axis is undefined and the division would blow up, so any unit axis
      // does with an angle of 0.
      v.turn.axis = s > 1e-6f ? Vector3(delta.x / s, delta.y / s, delta.z / s) : Vector3::up();
      v.turn.angle = s > 1e-6f ? half * 2.0f : 0.0f;
      break;
    }
    case Kind::ShakePosition:
      v.shake.from = transform->localPosition();
      break;
    case Kind::ShakeScale:
      v.shake.from = transform->localScale();
      break;
    case Kind::Float:
      // The start number was given at creation, so nothing is read from the target.
      if (t.relative) v.num.to = v.num.from + v.num.to;
      break;
    case Kind::Color:
      if (t.relative) v.color.to = v.color.from + v.color.to;
      break;
    case Kind::Callback:
    case Kind::Sequence:
      break;
  }
}

bool TweenStore::Render(uint32_t index, Object* object, int32_t loop, float position) {
  TweenData& t = _tweens[index];
  // The new loop is not stored yet: MoveSequence compares it with the old one to find the
  // boundaries crossed.
  if (t.kind == Kind::Sequence) return MoveSequence(index, loop, position);
  t.loop = loop;
  t.position = position;
  return ApplyLeaf(index, object);
}

bool TweenStore::ApplyLeaf(uint32_t index, Object* object) {
  TweenData& t = _tweens[index];
  const float d = t.duration;
  // A tween without length shows its end value.
  float u = d > 0.0f ? t.position / d : 1.0f;
  if (t.loopType == LoopType::Yoyo && (t.loop & 1) != 0) u = 1.0f - u;
  const float e = EvaluateEase(t.ease, u);
  // Each finished incremental loop adds one whole change: from 0 to 5 in loop 2 with e = 0.5, the
  // factor 2.5 gives 12.5.
  const float k = t.loopType == LoopType::Incremental ? static_cast<float>(t.loop) : 0.0f;
  auto* transform = IsTransformKind(t.kind) ? static_cast<Transform*>(object) : nullptr;
  const auto& v = t.v;
  switch (t.kind) {
    case Kind::Move:
      transform->SetPosition(LerpVector(v.vec.from, v.vec.to, e + k));
      return true;
    case Kind::LocalMove:
      transform->SetLocalPosition(LerpVector(v.vec.from, v.vec.to, e + k));
      return true;
    case Kind::Scale:
      transform->SetLocalScale(LerpVector(v.vec.from, v.vec.to, e + k));
      return true;
    case Kind::RotateEuler:
      transform->SetLocalRotation(Quaternion::Euler(LerpVector(v.vec.from, v.vec.to, e + k)));
      return true;
    case Kind::RotateFast: {
      // A quaternion takes half the angle: a 90 degree turn at progress 0.5 uses 22.5 degrees. The
      // turn multiplies from the left, matching how Start derived it, so progress 1 gives the end
      // rotation.
      const float half = v.turn.angle * (e + k) * 0.5f;
      const float s = std::sin(half);
      const Vector3 a = v.turn.axis;
      transform->SetLocalRotation(Quaternion(a.x * s, a.y * s, a.z * s, std::cos(half)) * v.turn.from);
      return true;
    }
    case Kind::Jump: {
      Vector3 p = LerpVector(v.vec.from, v.vec.to, e + k);
      // Hops follow the uneased u, so the ease shapes the travel but not the arc. With two hops, u
      // = 0.25 gives f = 0.5, where 4f(1 - f) is 1 and the height is the full power; at u = 1 f is
      // 0 and the jump lands on its end.
      const float hops = u * static_cast<float>(v.vec.hops);
      const float f = hops - std::floor(hops);
      p.y += v.vec.power * 4.0f * f * (1.0f - f);
      transform->SetLocalPosition(p);
      return true;
    }
    case Kind::ShakePosition:
    case Kind::ShakeScale: {
      const Vector3* path = v.shake.path;
      const uint32_t segments = v.shake.segments;
      // The path holds segments + 1 points and nothing beyond, so overshoot is clamped. With 10
      // segments, e = 0.37 gives 3.7: point 3 blended 0.7 towards point 4. At e = 1 the min picks
      // segment 9 with a full blend, which reads the last point. At least one segment is required.
      const float s = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(segments);
      const uint32_t i = std::min(static_cast<uint32_t>(s), segments - 1);
      const Vector3 offset = Vector3::LerpUnclamped(path[i], path[i + 1], s - static_cast<float>(i));
      if (t.kind == Kind::ShakePosition) {
        transform->SetLocalPosition(v.shake.from + offset);
      } else {
        transform->SetLocalScale(v.shake.from + offset);
      }
      return true;
    }
    case Kind::Float: {
      // Copied first because the setter may free this tween or grow the pool, leaving t unusable.
      const uint32_t generation = t.generation;
      Call(t.extras, &Extras::setFloat, v.num.from + (v.num.to - v.num.from) * (e + k));
      return Alive(index, generation);
    }
    case Kind::Color: {
      const uint32_t generation = t.generation;
      Call(t.extras, &Extras::setColor,
           engine::Color::LerpUnclamped(v.color.from, v.color.to, e) + (v.color.to - v.color.from) * k);
      return Alive(index, generation);
    }
    case Kind::Callback:
    case Kind::Sequence:
      return true;
  }
  return true;
}

bool TweenStore::MoveSequence(uint32_t index, int32_t loop, float position) {
  const uint32_t generation = _tweens[index].generation;
  // Each loop boundary crossed finishes the loop; restart loops then rewind the children. A
  // jump over many loops plays only the last boundaries.
  for (int crossed = 0; _tweens[index].loop < loop; ++crossed) {
    TweenData& s = _tweens[index];
    // Going from loop 0 to loop 10 finishes loops 0, 1 and 9, which bounds the work of a very long
    // step.
    if (crossed == 2) s.loop = loop - 1;
    if (!RenderSequenceTime(index, SequenceTime(s, s.loop, s.duration))) return false;
    TweenData& next = _tweens[index];
    ++next.loop;
    next.position = 0.0f;
    // Yoyo loops carry on from where the last one ended; incremental ones are rewound like restart
    // loops.
    if (next.loopType != LoopType::Yoyo) {
      Rewind(index);
      if (!Alive(index, generation)) return false;
    }
  }
  TweenData& s = _tweens[index];
  s.loop = loop;
  s.position = position;
  return RenderSequenceTime(index, SequenceTime(s, s.loop, s.position));
}

// Moves the children from prevTime to the given time. Returns false once a callback has freed the
// sequence.
bool TweenStore::RenderSequenceTime(uint32_t index, float time) {
  const uint32_t generation = _tweens[index].generation;
  const uint32_t x = _tweens[index].extras;
  const float previous = _extras[x].prevTime;
  const size_t count = _extras[x].items.size();
  if (time >= previous) {
    // Forward, earliest first, so a later tween on the same value starts from where an
    // earlier one ended.
    for (size_t j = 0; j < count; ++j) {
      // Copied because a callback that frees the sequence clears the items while RenderChild still
      // uses this one.
      const SequenceItem item = _extras[x].items[j];
      if (item.start > time) break;
      const TweenData* child = Find(item.index, item.generation);
      // A child that a long step jumped over entirely is not complete yet, so it is still rendered
      // and finished.
      if (child == nullptr || (child->complete && item.start + item.span <= previous)) continue;
      if (!RenderChild(index, item, time - item.start, true)) return false;
    }
  } else {
    // Backward, latest first, so the earliest tween on a value has the last word.
    for (size_t j = count; j-- > 0;) {
      const SequenceItem item = _extras[x].items[j];
      // Leaves out children not yet reached and those that end before the new time, which keep
      // their end value.
      if (item.start > previous || item.start + item.span < time) continue;
      const TweenData* child = Find(item.index, item.generation);
      if (child == nullptr || !child->started) continue;
      if (!RenderChild(index, item, std::max(time - item.start, 0.0f), false)) return false;
    }
  }
  if (!Alive(index, generation)) return false;
  _extras[x].prevTime = time;
  return true;
}

// Places one child at local seconds after its start in the sequence. The result says whether the
// sequence survived, not the child: a child that loses its target or is killed is dropped and the
// others play on.
bool TweenStore::RenderChild(uint32_t sequence, const SequenceItem& item, float local,
                             bool forward) {
  const uint32_t sequenceGeneration = _tweens[sequence].generation;
  TweenData& c = _tweens[item.index];
  Object* object = nullptr;
  if (!ResolveTarget(c, object)) {
    Free(item.index, false);
    return Alive(sequence, sequenceGeneration);
  }
  // The span includes the delay, so it comes off after clipping: with a delay of 0.2, local 0.3 is
  // 0.1 seconds into the child.
  float elapsed = std::min(local, item.span) - c.delay;
  if (elapsed < 0.0f) {
    // Still in its delay, a fresh child must not capture start values yet; one already started is
    // being moved back and returns to its start.
    if (!c.started) return true;
    elapsed = 0.0f;
  }
  if (!c.started) Start(c, object);
  const Cursor cursor = CursorAt(c, elapsed);
  if (Render(item.index, object, cursor.loop, cursor.position) && _tweens[item.index].hasOnUpdate) {
    Call(_tweens[item.index].extras, &Extras::onUpdate);
  }
  // Moving backwards completes nothing, and the complete flag keeps OnComplete to once per forward
  // pass.
  if (forward && cursor.finished && Alive(item.index, item.generation) &&
      !_tweens[item.index].complete) {
    FinishLoops(item.index);
  }
  return Alive(sequence, sequenceGeneration);
}

void TweenStore::Rewind(uint32_t index) {
  const uint32_t generation = _tweens[index].generation;
  // Backward to before the start puts every started child back on its start value and leaves
  // prevTime at -1, so callbacks at time 0 run again.
  if (!RenderSequenceTime(index, -1.0f)) return;
  const uint32_t x = _tweens[index].extras;
  // Flags are cleared after the children have moved back, so the next forward pass renders them
  // and runs their OnComplete again.
  for (size_t j = 0; j < _extras[x].items.size() && Alive(index, generation); ++j) {
    const SequenceItem item = _extras[x].items[j];
    if (Alive(item.index, item.generation)) ResetForReplay(item.index);
  }
}

void TweenStore::ResetForReplay(uint32_t index) {
  TweenData& t = _tweens[index];
  t.complete = false;
  t.loop = 0;
  t.position = 0.0f;
  if (t.kind != Kind::Sequence) return;
  const uint32_t x = t.extras;
  // The backward pass leaves a nested sequence at time 0; this puts it before 0 so that items
  // there play again.
  _extras[x].prevTime = -1.0f;
  for (size_t j = 0; j < _extras[x].items.size(); ++j) {
    const SequenceItem item = _extras[x].items[j];
    if (Alive(item.index, item.generation)) ResetForReplay(item.index);
  }
}

bool TweenStore::FinishLoops(uint32_t index) {
  TweenData& t = _tweens[index];
  // Set before the callback, so Complete or Kill(true) called from OnComplete does not run it a
  // second time.
  t.complete = true;
  if (!t.hasOnComplete) return true;
  const uint32_t generation = t.generation;
  Call(t.extras, &Extras::onComplete);
  return Alive(index, generation);
}

void TweenStore::Complete(uint32_t index) {
  TweenData& t = _tweens[index];
  if (t.parent != kNone || t.complete) return;
  Object* object = nullptr;
  if (!ResolveTarget(t, object)) {
    Free(index, false);
    return;
  }
  t.delayLeft = 0.0f;
  t.touched = true;
  // A tween still waiting in its delay needs its start values before the end can be worked out.
  if (!t.started) Start(t, object);
  const Cursor end = End(t);
  if (!Render(index, object, end.loop, end.position)) return;
  if (!FinishLoops(index)) return;
  if (_tweens[index].autoKill) Free(index, true);
}

// For a nested tween the complete flag has no effect: it is freed where it stands and the sequence
// skips it from then on.
void TweenStore::Kill(uint32_t index, bool complete) {
  const uint32_t generation = _tweens[index].generation;
  if (complete && _tweens[index].parent == kNone && !_tweens[index].complete) {
    const bool autoKill = _tweens[index].autoKill;
    // Auto-kill is held off so that Complete leaves the tween in place for the Free below.
    _tweens[index].autoKill = false;
    Complete(index);
    if (!Alive(index, generation)) return;
    _tweens[index].autoKill = autoKill;
  }
  Free(index, true);
}

void TweenStore::Restart(uint32_t index) {
  TweenData& t = _tweens[index];
  if (t.parent != kNone) return;
  const uint32_t generation = t.generation;
  Object* object = nullptr;
  if (!ResolveTarget(t, object)) {
    Free(index, false);
    return;
  }
  // Writes the start value back at once, before the delay runs again. A tween that never started
  // has nothing to put back.
  if (t.started) {
    if (t.kind == Kind::Sequence) {
      Rewind(index);
    } else {
      t.loop = 0;
      t.position = 0.0f;
      ApplyLeaf(index, object);
    }
    if (!Alive(index, generation)) return;
  }
  TweenData& r = _tweens[index];
  r.loop = 0;
  r.position = 0.0f;
  r.delayLeft = r.delay;
  // Lets Update step the tween again.
  r.complete = false;
}

bool TweenStore::AddToSequence(uint32_t sequence, uint32_t child, float start) {
  TweenData& s = _tweens[sequence];
  // A nested sequence is refused as well because its parent has already recorded its span.
  if (s.kind != Kind::Sequence || s.touched || s.parent != kNone) {
    Log::Error("Tween sequence: a sequence that has started or is nested cannot change");
    return false;
  }
  TweenData& c = _tweens[child];
  if (child == sequence || c.parent != kNone || c.touched) {
    Log::Error("Tween sequence: only a fresh tween (not started, not nested) can be added");
    return false;
  }
  const float loops = c.loops < 0 ? 1.0f : static_cast<float>(c.loops);
  // A delay of 0.1 and three loops of 0.5 seconds reserve 1.6 seconds. A negative start is moved
  // to 0.
  const SequenceItem item{child, c.generation, std::max(start, 0.0f), c.delay + c.duration * loops};
  c.parent = sequence;
  Extras& x = ExtrasOf(sequence);
  // Items stay sorted by start, which lets the forward pass stop early. upper_bound puts an equal
  // start after the existing ones, so ties play in the order they were added.
  const auto at = std::upper_bound(x.items.begin(), x.items.end(), item.start,
                                   [](float t, const SequenceItem& i) { return t < i.start; });
  x.items.insert(at, item);
  x.lastStart = item.start;
  TweenData& seq = _tweens[sequence];
  // The length is the latest end, not a sum: an item from 1 to 1.5 leaves a two second sequence at
  // 2.
  seq.duration = std::max(seq.duration, item.start + item.span);
  return true;
}

// Compares identity keys, generation in the high half and index in the low, so no weak reference
// has to be resolved. Nested tweens on the target are left to their sequence.
int TweenStore::KillTarget(const Object& target, bool complete) {
  const uint64_t key = (static_cast<uint64_t>(target.HandleGeneration()) << 32) | target.HandleIndex();
  int killed = 0;
  for (uint32_t i = 0; i < _tweens.size(); ++i) {
    const TweenData& t = _tweens[i];
    if (t.generation != 0 && t.parent == kNone && t.hasTarget && t.target.Key() == key) {
      Kill(i, complete);
      ++killed;
    }
  }
  return killed;
}

// A tween waiting in its delay counts; one that has finished but is kept does not, nor does a
// nested one.
bool TweenStore::IsTweening(const Object& target) const {
  const uint64_t key = (static_cast<uint64_t>(target.HandleGeneration()) << 32) | target.HandleIndex();
  return std::any_of(_tweens.begin(), _tweens.end(), [&](const TweenData& t) {
    return t.generation != 0 && t.parent == kNone && !t.complete && t.hasTarget &&
           t.target.Key() == key;
  });
}

int TweenStore::KillAll(bool complete) {
  int killed = 0;
  for (uint32_t i = 0; i < _tweens.size(); ++i) {
    // Sequences free their own children, so nested tweens are not in the returned count.
    if (_tweens[i].generation != 0 && _tweens[i].parent == kNone) {
      Kill(i, complete);
      ++killed;
    }
  }
  return killed;
}

// Returns a tween and all it holds to the pools; a slot that is already free is ignored. A
// sequence frees its children first, so their OnKill callbacks run before its own.
void TweenStore::Free(uint32_t index, bool callOnKill) {
  const uint32_t generation = _tweens[index].generation;
  if (generation == 0) return;
  if (_tweens[index].kind == Kind::Sequence && _tweens[index].extras != kNone) {
    const uint32_t x = _tweens[index].extras;
    for (size_t j = 0; j < _extras[x].items.size(); ++j) {
      const SequenceItem item = _extras[x].items[j];
      if (Alive(item.index, item.generation)) Free(item.index, callOnKill);
      if (!Alive(index, generation)) return;  // an OnKill freed the sequence itself
    }
  }
  TweenData& t = _tweens[index];
  Callback onKill;
  // Moved out because the entry is released before the callback runs. By then the handle is
  // inactive and the slot may be reused by a tween the callback makes.
  if (callOnKill && t.hasOnKill) onKill = std::move(_extras[t.extras].onKill);
  if (t.extras != kNone) ReleaseExtras(t.extras);
  if (t.kind == Kind::ShakePosition || t.kind == Kind::ShakeScale) {
    // clear keeps the vector's capacity for the next shake that takes this slot.
    _paths[t.v.shake.slot].clear();
    _freePaths.push_back(t.v.shake.slot);
  }
  t.generation = 0;
  t.extras = kNone;
  t.target.Reset();
  _freeTweens.push_back(index);
  --_active;
  if (!onKill) return;
  try {
    onKill();
  } catch (const std::exception& e) {
    Log::Error(std::string("Tween callback failed: ") + e.what());
  }
}

void TweenStore::ReleaseExtras(uint32_t extras) {
  Extras& e = _extras[extras];
  // A callback from this entry is still running, and clearing it now would destroy its captures
  // under it. Call finishes the release when it returns.
  if (e.busy > 0) {
    e.pendingRelease = true;
    return;
  }
  e.onUpdate = nullptr;
  e.onComplete = nullptr;
  e.onKill = nullptr;
  e.setFloat = nullptr;
  e.setColor = nullptr;
  e.items.clear();
  e.lastStart = 0.0f;
  // Before time 0, so the next sequence to use this entry also plays items that start at 0.
  e.prevTime = -1.0f;
  e.pendingRelease = false;
  _freeExtras.push_back(extras);
}

}  // namespace engine::tween::detail
