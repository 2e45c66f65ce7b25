/*
 * Maps tween progress in 0..1 to eased progress and translates eases to and from names.
 * EvaluateEase pins both ends first, leaving the formulas the range in between; back and elastic
 * eases may return values outside 0..1 there. In-out eases join a half-size in curve and a
 * half-size out curve at t = 0.5. Unset and out-of-range values recurse with kDefaultEase, which
 * must therefore be a real ease other than Unset, or the recursion would not end.
 */
#include "engine/math/Ease.h"

#include <array>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

// Sets how far the back eases overshoot: with this value InBack dips to about -0.1 before rising.
constexpr float kBackOvershoot = 1.70158f;
constexpr float kElasticPeriod = 0.3f;
// Penner's in-out elastic stretches the period by half so each side keeps its wobble count.
constexpr float kElasticInOutPeriod = kElasticPeriod * 1.5f;

// Four parabolic arcs with n = d², so the first reaches 1 at t = 1/d. Each later arc is shifted to
// its own low point and raised so that it meets its neighbours at 1: at t = 2/d the second gives
// 0.25 + 0.75, and the third gives 0.0625 + 0.9375.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// With amplitude 1 the phase shift is a quarter period, so the curve starts from zero.
float InElastic(float t, float period) {
  // A quarter period puts the sine at -1 when t = 1, so the leading minus brings the curve to
  // exactly 1 there.
  const float s = period / 4.0f;
  return -std::exp2(10.0f * (t - 1.0f)) *
         std::sin((t - 1.0f - s) * (2.0f * Mathf::PI) / period);
}

float OutElastic(float t, float period) {
  // The mirror image of InElastic, equal to 1 - InElastic(1 - t): the sine is -1 at t = 0, which
  // cancels the added 1.
  const float s = period / 4.0f;
  return std::exp2(-10.0f * t) * std::sin((t - s) * (2.0f * Mathf::PI) / period) + 1.0f;
}

// Indexed by the enumerator's value, so the order must match Ease. The assertion below compares
// only the count and would not notice two swapped names.
constexpr std::array<std::string_view, 32> kNames = {
    "Unset",      "Linear",       "InSine",    "OutSine",   "InOutSine",  "InQuad",
    "OutQuad",    "InOutQuad",    "InCubic",   "OutCubic",  "InOutCubic", "InQuart",
    "OutQuart",   "InOutQuart",   "InQuint",   "OutQuint",  "InOutQuint", "InExpo",
    "OutExpo",    "InOutExpo",    "InCirc",    "OutCirc",   "InOutCirc",  "InElastic",
    "OutElastic", "InOutElastic", "InBack",    "OutBack",   "InOutBack",  "InBounce",
    "OutBounce",  "InOutBounce"};
static_assert(static_cast<size_t>(Ease::InOutBounce) + 1 == kNames.size(),
              "every ease needs its name");

}  // namespace

float EvaluateEase(Ease ease, float t) {
  // Exact ends for every ease: tweens land on their target, and the elastic and exponential
  // formulas only approach 0 and 1 there.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  constexpr float kHalfPi = Mathf::PI * 0.5f;
  switch (ease) {
    case Ease::Unset: return EvaluateEase(kDefaultEase, t);
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return -(std::cos(Mathf::PI * t) - 1.0f) * 0.5f;
    case Ease::InQuad: return t * t;
    // The expanded form of 1 - (1 - t)².
    case Ease::OutQuad: return t * (2.0f - t);
    case Ease::InOutQuad: {
      // In the in-out power eases the factor is 2 to the (power - 1), here 2 and later 4, 8 and
      // 16, so that this half ends at 0.5 where the other begins.
      if (t < 0.5f) return 2.0f * t * t;
      // u falls from 1 to 0 over the second half: t = 0.75 gives u = 0.5 and a result of 0.875.
      const float u = -2.0f * t + 2.0f;
      return 1.0f - u * u * 0.5f;
    }
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      const float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      const float u = -2.0f * t + 2.0f;
      return 1.0f - u * u * u * 0.5f;
    }
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: {
      const float u = 1.0f - t;
      return 1.0f - u * u * u * u;
    }
    case Ease::InOutQuart: {
      if (t < 0.5f) return 8.0f * t * t * t * t;
      const float u = -2.0f * t + 2.0f;
      return 1.0f - u * u * u * u * 0.5f;
    }
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: {
      const float u = 1.0f - t;
      return 1.0f - u * u * u * u * u;
    }
    case Ease::InOutQuint: {
      if (t < 0.5f) return 16.0f * t * t * t * t * t;
      const float u = -2.0f * t + 2.0f;
      return 1.0f - u * u * u * u * u * 0.5f;
    }
    // Just above t = 0 this is about 2^-10, so the pinned start leaves a step of roughly 0.001.
    case Ease::InExpo: return std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo: return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f
                      : (2.0f - std::exp2(-20.0f * t + 10.0f)) * 0.5f;
    // A quarter circle: t = 0.6 gives 1 - 0.8 = 0.2. The pinned ends keep the square root's
    // argument positive.
    case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: {
      const float u = t - 1.0f;
      return std::sqrt(1.0f - u * u);
    }
    case Ease::InOutCirc: {
      if (t < 0.5f) {
        const float u = 2.0f * t;
        return (1.0f - std::sqrt(1.0f - u * u)) * 0.5f;
      }
      const float u = -2.0f * t + 2.0f;
      return (std::sqrt(1.0f - u * u) + 1.0f) * 0.5f;
    }
    case Ease::InElastic: return InElastic(t, kElasticPeriod);
    case Ease::OutElastic: return OutElastic(t, kElasticPeriod);
    case Ease::InOutElastic:
      return t < 0.5f ? InElastic(2.0f * t, kElasticInOutPeriod) * 0.5f
                      : OutElastic(2.0f * t - 1.0f, kElasticInOutPeriod) * 0.5f + 0.5f;
    case Ease::InBack: {
      constexpr float c3 = kBackOvershoot + 1.0f;
      // Negative until t reaches kBackOvershoot / c3, about 0.63, which is the pull back before
      // the move.
      return c3 * t * t * t - kBackOvershoot * t * t;
    }
    case Ease::OutBack: {
      constexpr float c3 = kBackOvershoot + 1.0f;
      const float u = t - 1.0f;
      return 1.0f + c3 * u * u * u + kBackOvershoot * u * u;
    }
    case Ease::InOutBack: {
      // Each half is scaled by 0.5, so the larger constant is needed to keep the overshoot near
      // 0.1.
      constexpr float c2 = kBackOvershoot * 1.525f;
      if (t < 0.5f) {
        const float u = 2.0f * t;
        return u * u * ((c2 + 1.0f) * u - c2) * 0.5f;
      }
      const float u = 2.0f * t - 2.0f;
      return (u * u * ((c2 + 1.0f) * u + c2) + 2.0f) * 0.5f;
    }
    // In curves mirror out curves through 1 - f(1 - t), so the small bounces come first.
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      // Doubling t runs a full bounce in each half: t = 0.25 evaluates OutBounce(0.5) = 0.765625
      // and returns about 0.117.
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f
                      : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
  }
  // An out-of-range enumerator (a cast from bad data) eases like the default.
  return EvaluateEase(kDefaultEase, t);
}

std::string_view EaseName(Ease ease) {
  const auto index = static_cast<size_t>(ease);
  // An out-of-range value gives an empty view instead of reading past the table.
  return index < kNames.size() ? kNames[index] : std::string_view{};
}

std::optional<Ease> EaseFromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    // The match is exact and case-sensitive. "Unset" is a valid name and returns Ease::Unset, so
    // nullopt means the name is unknown.
    if (kNames[i] == name) return static_cast<Ease>(i);
  }
  return std::nullopt;
}

}  // namespace engine
