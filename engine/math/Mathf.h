#pragma once
// Scalar helpers in the engine's conventions: angles in degrees, interpolation parameters clamped
// unless the name says Unclamped, rounding to nearest with halves to even by default.
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

struct Mathf {
  static constexpr float PI = 3.14159265358979323846f;
  static constexpr float Deg2Rad = PI / 180.0f;
  static constexpr float Rad2Deg = 180.0f / PI;
  // Smallest positive float (a denormal); used as "anything above zero".
  static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
  static constexpr float Infinity = std::numeric_limits<float>::infinity();
  static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

  // Trigonometry takes and returns radians, like the C library it wraps.
  static float Sin(float radians) { return std::sin(radians); }
  static float Cos(float radians) { return std::cos(radians); }
  static float Tan(float radians) { return std::tan(radians); }
  static float Asin(float f) { return std::asin(f); }
  static float Acos(float f) { return std::acos(f); }
  static float Atan(float f) { return std::atan(f); }
  static float Atan2(float y, float x) { return std::atan2(y, x); }
  static float Sqrt(float f) { return std::sqrt(f); }
  static float Pow(float f, float p) { return std::pow(f, p); }
  static float Exp(float power) { return std::exp(power); }
  static float Log(float f) { return std::log(f); }
  static float Log(float f, float base) { return std::log(f) / std::log(base); }
  static float Log10(float f) { return std::log10(f); }
  static float Floor(float f) { return std::floor(f); }
  static float Ceil(float f) { return std::ceil(f); }

  static constexpr float Abs(float f) { return f < 0.0f ? -f : f; }
  static constexpr int Abs(int v) { return v < 0 ? -v : v; }
  static constexpr float Min(float a, float b) { return a < b ? a : b; }
  static constexpr int Min(int a, int b) { return a < b ? a : b; }
  static constexpr float Max(float a, float b) { return a > b ? a : b; }
  static constexpr int Max(int a, int b) { return a > b ? a : b; }
  // +1 for zero and positive values, -1 for negative ones.
  static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

  // Does not reorder min and max: a value below min gives min, else a value above max gives max.
  static constexpr float Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
  }
  static constexpr int Clamp(int value, int min, int max) {
    return value < min ? min : (value > max ? max : value);
  }
  static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

  static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  // Where value lies between a and b as 0..1 (clamped); 0 when a == b.
  static constexpr float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
  }

  // Nearest integer, halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2): the game's default rounding.
  static float Round(float f);
  // Round() as an int; saturates at the int range, NaN gives 0.
  static int RoundToInt(float f);
  // Halves away from zero (2.5 -> 3, -2.5 -> -3), for the few places that ask for it.
  static float RoundHalfAwayFromZero(float f) { return std::round(f); }
  // Saturate at the int range; NaN gives 0.
  static int FloorToInt(float f);
  static int CeilToInt(float f);

  // Equal within a relative 1e-6 (or a few denormals near zero).
  static bool Approximately(float a, float b);

  // Wraps t into [0, length).
  static float Repeat(float t, float length);
  // Bounces t back and forth between 0 and length.
  static float PingPong(float t, float length);
  // Shortest signed difference target - current in degrees, in (-180, 180].
  static float DeltaAngle(float current, float target);
  // Lerp between two angles in degrees along the shortest way round; t clamped.
  static float LerpAngle(float a, float b, float t);
  // Steps current toward target by at most maxDelta (a negative maxDelta moves away).
  static float MoveTowards(float current, float target, float maxDelta);
  // MoveTowards for angles in degrees, wrapping at 360.
  static float MoveTowardsAngle(float current, float target, float maxDelta);
  // Hermite 0..1 ramp of t (clamped) mapped onto from..to.
  static float SmoothStep(float from, float to, float t);
  // Critically damped spring toward target. smoothTime: approximate seconds to reach it;
  // maxSpeed caps the speed (Infinity for none); velocity is the caller's state between calls.
  // A deltaTime of zero or less (a paused game) leaves value and velocity unchanged.
  static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                          float maxSpeed, float deltaTime);
  // SmoothDamp for angles in degrees, along the shortest way round.
  static float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                               float maxSpeed, float deltaTime);

  // Classic 2-D gradient noise on a fixed permutation table: smooth, deterministic, roughly in
  // [0, 1], exactly 0.5 at integer lattice points. Period 256 on both axes.
  static float PerlinNoise(float x, float y);
};

}  // namespace engine
