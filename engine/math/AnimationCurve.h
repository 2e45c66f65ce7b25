#pragma once
// Designer curves: keys with tangents, cubic Hermite between neighbouring keys, clamped outside
// the key range. Tangents are slopes (value units per time unit).
#include <initializer_list>
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  // Slope arriving at the key from the left and leaving it to the right. An infinite tangent on
  // either side of a segment makes it a step: it holds the left key's value.
  float inTangent = 0.0f;
  float outTangent = 0.0f;

  constexpr Keyframe() = default;
  constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
  constexpr Keyframe(float time_, float value_, float inTangent_, float outTangent_)
      : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}
};

constexpr bool operator==(const Keyframe& a, const Keyframe& b) {
  return a.time == b.time && a.value == b.value && a.inTangent == b.inTangent &&
         a.outTangent == b.outTangent;
}

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys in any order; they are sorted by time, and of keys sharing a time the first is kept.
  AnimationCurve(std::initializer_list<Keyframe> keys);
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line through (t0, v0) and (t1, v1); a single key when t0 == t1.
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // An S-curve from (t0, v0) to (t1, v1) with flat ends; a single key when t0 == t1.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  // The value v from t0 to t1.
  static AnimationCurve Constant(float t0, float t1, float v);

  // Inserts key in time order and returns its index; returns -1 and changes nothing when a key
  // already sits at that time.
  int AddKey(Keyframe key);
  // A key with flat tangents.
  int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
  // The keys after index move down by one; an index outside 0..length()-1 changes nothing.
  void RemoveKey(int index);

  // Sorted by time. Transient: invalidated by AddKey and RemoveKey.
  const std::vector<Keyframe>& keys() const { return _keys; }
  int length() const { return static_cast<int>(_keys.size()); }
  // Time of the last key; 0 for an empty curve.
  float LastKeyTime() const;

  // 0 with no key; the only key's value with one; clamped to the first and last key's values
  // outside their times.
  float Evaluate(float time) const;

  friend bool operator==(const AnimationCurve& a, const AnimationCurve& b) {
    return a._keys == b._keys;
  }

 private:
  std::vector<Keyframe> _keys;
};

}  // namespace engine
