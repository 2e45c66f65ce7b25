/*
 * Builds key lists and evaluates them as cubic Hermite segments. The sorting constructor and
 * AddKey both keep key times strictly increasing. Evaluate depends on this for its binary search
 * and for dividing by a segment length that is not zero.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool EarlierThan(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys)
    : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
  // Stability matters: unique keeps the first of each equal run, so times 1, 0, 1 become 0 and the
  // earlier-listed 1.
  std::stable_sort(_keys.begin(), _keys.end(), EarlierThan);
  _keys.erase(std::unique(_keys.begin(), _keys.end(),
                          [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
              _keys.end());
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve{Keyframe(t0, v0)};
  const float slope = (v1 - v0) / (t1 - t0);
  // With both inner tangents equal to the slope the cubic collapses to a line. Through (0, 0) and
  // (2, 4) the slope is 2, and time 1 evaluates to 2.
  return AnimationCurve{Keyframe(t0, v0, 0.0f, slope), Keyframe(t1, v1, slope, 0.0f)};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve{Keyframe(t0, v0)};
  // Zero tangents on both keys reduce the cubic to the blend 3u² - 2u³, so a quarter of the way in
  // gives 0.15625 of the rise.
  return AnimationCurve{Keyframe(t0, v0), Keyframe(t1, v1)};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
  return AnimationCurve{Keyframe(t0, v), Keyframe(t1, v)};
}

int AnimationCurve::AddKey(Keyframe key) {
  const auto at = std::lower_bound(_keys.begin(), _keys.end(), key, EarlierThan);
  // lower_bound finds the first key not earlier than the new one, so a key with the same time can
  // only be here.
  if (at != _keys.end() && at->time == key.time) return -1;
  const auto index = at - _keys.begin();
  _keys.insert(at, key);
  return static_cast<int>(index);
}

void AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= length()) return;
  _keys.erase(_keys.begin() + index);
}

float AnimationCurve::LastKeyTime() const { return _keys.empty() ? 0.0f : _keys.back().time; }

float AnimationCurve::Evaluate(float time) const {
  if (_keys.empty()) return 0.0f;
  if (time <= _keys.front().time) return _keys.front().value;
  if (time >= _keys.back().time) return _keys.back().value;
  // The segment [left, right] holding time; both exist after the checks above.
  const auto right = std::upper_bound(_keys.begin(), _keys.end(), time,
                                      [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k1 = *right;
  const Keyframe& k0 = *(right - 1);
  const float m0 = k0.outTangent;
  const float m1 = k1.inTangent;
  // Must come before the blend, where an infinite tangent would turn the sum into infinity or NaN.
  if (!std::isfinite(m0) || !std::isfinite(m1)) return k0.value;
  const float span = k1.time - k0.time;
  const float u = (time - k0.time) / span;
  const float u2 = u * u;
  const float u3 = u2 * u;
  // Cubic Hermite basis; tangents are slopes per unit time, so scale them by the segment length.
  const float h00 = 2.0f * u3 - 3.0f * u2 + 1.0f;
  const float h10 = u3 - 2.0f * u2 + u;
  const float h01 = -2.0f * u3 + 3.0f * u2;
  const float h11 = u3 - u2;
  return h00 * k0.value + h10 * span * m0 + h01 * k1.value + h11 * span * m1;
}

}  // namespace engine
