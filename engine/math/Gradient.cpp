/*
 * Turns a time into a colour by running two separate lookups, one for r, g, b and one for alpha,
 * through the same template. SetKeys must leave both vectors sorted, because Sample finds
 * neighbouring keys by binary search. Evaluate handles empty vectors itself, since Sample reads
 * the first and last key unconditionally.
 */
#include "engine/math/Gradient.h"

#include <algorithm>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

// Shared by colour and alpha keys: the blended or stepped value at time over keys sorted by time.
template <typename Key, typename Value, typename Get>
Value Sample(const std::vector<Key>& keys, float time, GradientMode mode, Get get,
             Value (*lerp)(Value, Value, float)) {
  if (time <= keys.front().time) return get(keys.front());
  if (time >= keys.back().time) return get(keys.back());
  // First key at or after time; it exists and is not the first key (checked above).
  const auto next = std::lower_bound(keys.begin(), keys.end(), time,
                                     [](const Key& k, float t) { return k.time < t; });
  // Of several keys at exactly this time the search finds the first. With A then B both at 0.5
  // between outer keys, 0.5 gives A and a moment later the blend starts from B, a hard edge.
  if (mode == GradientMode::Fixed || next->time == time) return get(*next);
  const auto prev = next - 1;
  const float span = next->time - prev->time;
  const float t = span > 0.0f ? (time - prev->time) / span : 1.0f;
  return lerp(get(*prev), get(*next), t);
}

Color LerpColor(Color a, Color b, float t) { return Color::LerpUnclamped(a, b, t); }
float LerpFloat(float a, float b, float t) { return Mathf::LerpUnclamped(a, b, t); }

}  // namespace

void Gradient::SetKeys(std::span<const GradientColorKey> colorKeys,
                       std::span<const GradientAlphaKey> alphaKeys) {
  _colorKeys.assign(colorKeys.begin(), colorKeys.end());
  _alphaKeys.assign(alphaKeys.begin(), alphaKeys.end());
  auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
  std::stable_sort(_colorKeys.begin(), _colorKeys.end(), byTime);
  std::stable_sort(_alphaKeys.begin(), _alphaKeys.end(), byTime);
}

Color Gradient::Evaluate(float time) const {
  Color result = Color::white();
  if (!_colorKeys.empty()) {
    result = Sample(_colorKeys, time, mode, [](const GradientColorKey& k) { return k.color; },
                    &LerpColor);
  }
  // Overwrites whatever alpha the colour keys blended to, so this must come after the colour
  // lookup.
  result.a = _alphaKeys.empty()
                 ? 1.0f
                 : Sample(_alphaKeys, time, mode, [](const GradientAlphaKey& k) { return k.alpha; },
                          &LerpFloat);
  return result;
}

}  // namespace engine
