/*
 * Creates tweens in the store of the TweenManager. Each factory asks the store for a new entry of
 * some kind, fills in the end values or setter that kind needs, and returns a handle made of the
 * entry's index and generation. Transform tweens record only where to go, value tweens record both
 * ends, and shakes get a whole path of offsets worked out in advance.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/detail/TweenStore.h"

namespace engine::tween {
namespace {

using detail::HandleAccess;
using detail::Kind;

// Get() brings the manager into being when needed, so the factories may be called before any tween
// exists.
detail::TweenStore& Store() { return TweenManager::Get().store(); }

TweenHandle HandleOf(detail::TweenStore& store, uint32_t index) {
  return HandleAccess::Make(index, store.At(index).generation);
}

// Stores only the end; the start value is read from the target when the tween starts.
TweenHandle VectorTween(Kind kind, Transform& target, Vector3 end, float duration) {
  detail::TweenStore& store = Store();
  const uint32_t index = store.Create(kind, duration, &target);
  store.At(index).v.vec.to = end;
  return HandleOf(store, index);
}

// Turns `direction` by up to `maxDegrees` about a random axis square to it.
Vector3 Deviate(Vector3 direction, float maxDegrees, RandomState& random) {
  // `direction` must not be zero, or the loop below would never find an axis. A random vector
  // almost parallel to it gives a cross product near zero and no usable axis, so another is drawn.
  Vector3 axis;
  do {
    axis = Vector3::Cross(direction, random.onUnitSphere());
  } while (axis.sqrMagnitude() < 1e-6f);
  return (Quaternion::AngleAxis(random.Range(-maxDegrees, maxDegrees), axis) * direction).normalized();
}

// The offsets a shake passes through, one per shake: each heads back roughly the way the last
// came (the reverse turned by up to `randomness` degrees), shrinking to nothing with fadeOut.
// The path starts and ends on zero so the shake ends exactly where it began.
void BuildShakePath(std::vector<Vector3>& path, float duration, Vector3 strength, int vibrato,
                    float randomness, bool fadeOut) {
  // With 10 shakes per second for 0.5 seconds there are 5 segments. The minimum of 2 leaves at
  // least one offset between the two zero ends, as for 10 per second over 0.1 seconds, which
  // rounds to 1.
  const int segments = std::max(2, static_cast<int>(std::lround(static_cast<float>(vibrato) * duration)));
  const float spread = std::clamp(randomness, 0.0f, 180.0f);
  // Takes a single number from the shared generator as the seed of a local one, so a shake
  // advances the shared sequence by one step however many directions it draws.
  RandomState random(Random::NextUInt());
  // Room for the usual shakes up front, so a reused path seldom needs to grow.
  constexpr size_t kTypicalPoints = 16;
  if (path.capacity() < kTypicalPoints) path.reserve(kTypicalPoints);
  // Overwrites whatever a reused path held. The loop below fills points 1 to segments - 1, so the
  // first and last stay zero.
  path.assign(static_cast<size_t>(segments) + 1, Vector3::zero());
  Vector3 direction = random.onUnitSphere();
  for (int k = 1; k < segments; ++k) {
    // A spread of 0 reverses the direction exactly, and 180 lets the next offset point any way in
    // the plane of the turn.
    if (k > 1) direction = Deviate(-direction, spread, random);
    // With 5 segments the offsets are scaled by 1, 0.75, 0.5 and 0.25. The minimum of 2 segments
    // keeps the divisor from being zero.
    const float fade = fadeOut ? static_cast<float>(segments - k) / static_cast<float>(segments - 1) : 1.0f;
    path[static_cast<size_t>(k)] = Vector3::Scale(direction, strength) * fade;
  }
}

TweenHandle Shake(Kind kind, Transform& target, float duration, Vector3 strength, int vibrato,
                  float randomness, bool fadeOut) {
  detail::TweenStore& store = Store();
  const uint32_t index = store.Create(kind, duration, &target);
  std::vector<Vector3>& path = store.NewShakePath(index);
  BuildShakePath(path, duration, strength, vibrato, randomness, fadeOut);
  // The path never changes while the tween lives, so playback reads it without the lookup.
  auto& shake = store.At(index).v.shake;
  // Taken only after the path is built, because filling the vector may move its buffer. Resizing
  // the path later would leave this pointer dangling.
  shake.path = path.data();
  // One less than the number of points, so it is also the index of the last point.
  shake.segments = static_cast<uint32_t>(path.size() - 1);
  return HandleOf(store, index);
}

}  // namespace

TweenHandle Move(Transform& target, Vector3 end, float duration) {
  return VectorTween(Kind::Move, target, end, duration);
}

TweenHandle LocalMove(Transform& target, Vector3 end, float duration) {
  return VectorTween(Kind::LocalMove, target, end, duration);
}

TweenHandle LocalRotate(Transform& target, Vector3 endDegrees, float duration, RotateMode mode) {
  // Any mode other than Fast becomes RotateEuler.
  return VectorTween(mode == RotateMode::Fast ? Kind::RotateFast : Kind::RotateEuler, target,
                     endDegrees, duration);
}

TweenHandle Scale(Transform& target, Vector3 end, float duration) {
  return VectorTween(Kind::Scale, target, end, duration);
}

TweenHandle Scale(Transform& target, float end, float duration) {
  return VectorTween(Kind::Scale, target, Vector3(end, end, end), duration);
}

TweenHandle LocalJump(Transform& target, Vector3 endLocal, float jumpPower, int numJumps,
                      float duration) {
  detail::TweenStore& store = Store();
  const uint32_t index = store.Create(Kind::Jump, duration, &target);
  auto& vec = store.At(index).v.vec;
  vec.to = endLocal;
  vec.power = jumpPower;
  // Zero or negative counts are played as one hop.
  vec.hops = std::max(1, numJumps);
  return HandleOf(store, index);
}

TweenHandle ShakePosition(Transform& target, float duration, Vector3 strength, int vibrato,
                          float randomness, bool fadeOut) {
  return Shake(Kind::ShakePosition, target, duration, strength, vibrato, randomness, fadeOut);
}

TweenHandle ShakePosition(Transform& target, float duration, float strength, int vibrato,
                          float randomness, bool fadeOut) {
  return Shake(Kind::ShakePosition, target, duration, Vector3(strength, strength, strength),
               vibrato, randomness, fadeOut);
}

TweenHandle ShakeScale(Transform& target, float duration, Vector3 strength, int vibrato,
                       float randomness, bool fadeOut) {
  return Shake(Kind::ShakeScale, target, duration, strength, vibrato, randomness, fadeOut);
}

TweenHandle ShakeScale(Transform& target, float duration, float strength, int vibrato,
                       float randomness, bool fadeOut) {
  return Shake(Kind::ShakeScale, target, duration, Vector3(strength, strength, strength), vibrato,
               randomness, fadeOut);
}

// Both ends are given by the caller, so unlike a transform tween nothing is read from the target
// at the start.
TweenHandle Float(float from, float to, float duration, FloatSetter setter,
                  Object* target) {
  detail::TweenStore& store = Store();
  const uint32_t index = store.Create(Kind::Float, duration, target);
  store.At(index).v.num.from = from;
  store.At(index).v.num.to = to;
  // An empty setter is replaced by one that does nothing, so setFloat is never left empty and the
  // tween still runs its time and callbacks.
  if (setter) {
    store.ExtrasOf(index).setFloat = std::move(setter);
  } else {
    store.ExtrasOf(index).setFloat = [](float) {};
  }
  return HandleOf(store, index);
}

TweenHandle ColorTo(Color from, Color to, float duration, SmallFunction<void(Color), kCallbackCapacity> setter,
                    Object* target) {
  detail::TweenStore& store = Store();
  const uint32_t index = store.Create(Kind::Color, duration, target);
  store.At(index).v.color.from = from;
  store.At(index).v.color.to = to;
  // Handled as in Float: a missing setter becomes one that ignores the colour.
  if (setter) {
    store.ExtrasOf(index).setColor = std::move(setter);
  } else {
    store.ExtrasOf(index).setColor = [](Color) {};
  }
  return HandleOf(store, index);
}

TweenHandle Delay(float seconds, Callback callback, Object* target) {
  detail::TweenStore& store = Store();
  // The wait is the duration of the tween, not its delay. The callback takes the OnComplete slot,
  // so a later OnComplete() on the returned handle replaces it.
  const uint32_t index = store.Create(Kind::Callback, seconds, target);
  store.At(index).hasOnComplete = static_cast<bool>(callback);
  store.ExtrasOf(index).onComplete = std::move(callback);
  return HandleOf(store, index);
}

SequenceHandle Sequence(Object* target) {
  detail::TweenStore& store = Store();
  // A sequence starts with zero length and gets longer as children and intervals are added.
  const uint32_t index = store.Create(Kind::Sequence, 0.0f, target);
  store.ExtrasOf(index);
  return HandleAccess::MakeSequence(index, store.At(index).generation);
}

int Kill(const Object& target, bool complete) { return Store().KillTarget(target, complete); }

bool IsTweening(const Object& target) {
  // Uses TryGet and not Store(), so that asking does not bring a manager into being. Without one,
  // nothing can be playing.
  TweenManager* manager = TweenManager::TryGet();
  return manager != nullptr && manager->store().IsTweening(target);
}

}  // namespace engine::tween
