#pragma once
// Colour gradients over 0..1: colour keys give r, g, b and alpha keys give a, evaluated
// independently.
#include <span>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

struct GradientColorKey {
  Color color;  // its alpha is ignored: alpha comes from the alpha keys
  float time = 0.0f;

  constexpr GradientColorKey() = default;
  constexpr GradientColorKey(Color color_, float time_) : color(color_), time(time_) {}
};

struct GradientAlphaKey {
  float alpha = 1.0f;
  float time = 0.0f;

  constexpr GradientAlphaKey() = default;
  constexpr GradientAlphaKey(float alpha_, float time_) : alpha(alpha_), time(time_) {}
};

constexpr bool operator==(const GradientColorKey& a, const GradientColorKey& b) {
  return a.color == b.color && a.time == b.time;
}
constexpr bool operator==(const GradientAlphaKey& a, const GradientAlphaKey& b) {
  return a.alpha == b.alpha && a.time == b.time;
}

enum class GradientMode {
  Blend,  // piecewise linear between neighbouring keys
  Fixed,  // steps: the first key at or after the time
};

class Gradient {
 public:
  GradientMode mode = GradientMode::Blend;

  // Keys in any order; they are kept sorted by time (keys sharing a time keep their order).
  void SetKeys(std::span<const GradientColorKey> colorKeys,
               std::span<const GradientAlphaKey> alphaKeys);
  // Sorted by time. Transient: invalidated by SetKeys.
  const std::vector<GradientColorKey>& colorKeys() const { return _colorKeys; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return _alphaKeys; }

  // Clamped outside the keys; no colour keys mean white, no alpha keys mean opaque.
  Color Evaluate(float time) const;

  friend bool operator==(const Gradient& a, const Gradient& b) {
    return a.mode == b.mode && a._colorKeys == b._colorKeys && a._alphaKeys == b._alphaKeys;
  }

 private:
  std::vector<GradientColorKey> _colorKeys;
  std::vector<GradientAlphaKey> _alphaKeys;
};

}  // namespace engine
