#include "engine/math/Mathf.h"

#include <array>
#include <climits>

namespace engine {
namespace {

// Saturating float -> int for already-integral values; NaN gives 0.
int SaturateToInt(float integral) {
  if (integral != integral) return 0;
  // 2^31 is exactly representable, INT_MAX is not.
  if (integral >= 2147483648.0f) return INT_MAX;
  if (integral <= -2147483648.0f) return INT_MIN;
  return static_cast<int>(integral);
}

// Ken Perlin's reference permutation. Fixed so noise-driven layouts are the same on every build.
constexpr std::array<uint8_t, 256> kPermutation = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,
    103, 30,  69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,
    0,   26,  197, 62,  94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149,
    56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166,
    77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,  55,  46,
    245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187,
    208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186,
    3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212,
    207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213, 119, 248,
    152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107,
    49,  192, 214, 31,  181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,
    150, 254, 138, 236, 205, 93,  222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,
    215, 61,  156, 180};

constexpr bool IsPermutation(const std::array<uint8_t, 256>& p) {
  std::array<bool, 256> seen{};
  for (uint8_t v : p) {
    if (seen[v]) return false;
    seen[v] = true;
  }
  return true;
}
static_assert(IsPermutation(kPermutation), "a mistyped table would bias the noise");

int Hash(int i) { return kPermutation[static_cast<size_t>(i & 255)]; }

// The lattice cell of v, wrapped to the table's period without converting huge floats to int.
int LatticeIndex(double cell) {
  return static_cast<int>(cell - 256.0 * std::floor(cell / 256.0)) & 255;
}

float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// Dot product with one of eight gradients: the four diagonals and the four axes.
float Grad(int hash, float x, float y) {
  switch (hash & 7) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x;
    case 5: return -x;
    case 6: return y;
    default: return -y;
  }
}

}  // namespace

float Mathf::Round(float f) {
  // Decide in double: the fraction f - floor(f) is exact there for every float.
  const double d = f;
  const double floor = std::floor(d);
  const double fraction = d - floor;
  if (fraction < 0.5) return static_cast<float>(floor);
  if (fraction > 0.5) return static_cast<float>(floor + 1.0);
  return static_cast<float>(std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0);
}

int Mathf::RoundToInt(float f) { return SaturateToInt(Round(f)); }
int Mathf::FloorToInt(float f) { return SaturateToInt(std::floor(f)); }
int Mathf::CeilToInt(float f) { return SaturateToInt(std::ceil(f)); }

bool Mathf::Approximately(float a, float b) {
  // The equality test keeps a == b true where denormals are flushed to zero.
  return a == b || Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

float Mathf::Repeat(float t, float length) {
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - Abs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float Mathf::LerpAngle(float a, float b, float t) {
  return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
  if (Abs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
  // With no time passing nothing moves; the overshoot branch below would otherwise divide 0/0
  // and poison the caller's velocity with NaN (a paused game runs with deltaTime 0).
  if (!(deltaTime > 0.0f)) return current;
  // Critically damped spring, integrated with the exp() approximation from Game Programming
  // Gems 4 ("Critically Damped Ease-In/Ease-Out Smoothing").
  smoothTime = Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float originalTarget = target;
  const float maxChange = maxSpeed * smoothTime;
  const float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Never overshoot the real target.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    velocity = 0.0f;
  }
  return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                             float maxSpeed, float deltaTime) {
  target = current + DeltaAngle(current, target);
  return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

float Mathf::PerlinNoise(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
  const double cellX = std::floor(static_cast<double>(x));
  const double cellY = std::floor(static_cast<double>(y));
  const int xi = LatticeIndex(cellX);
  const int yi = LatticeIndex(cellY);
  const float fx = static_cast<float>(static_cast<double>(x) - cellX);
  const float fy = static_cast<float>(static_cast<double>(y) - cellY);
  const float u = Fade(fx);
  const float v = Fade(fy);

  const int a = Hash(xi) + yi;
  const int b = Hash(xi + 1) + yi;
  const float n00 = Grad(Hash(a), fx, fy);
  const float n10 = Grad(Hash(b), fx - 1.0f, fy);
  const float n01 = Grad(Hash(a + 1), fx, fy - 1.0f);
  const float n11 = Grad(Hash(b + 1), fx - 1.0f, fy - 1.0f);
  const float n = LerpUnclamped(LerpUnclamped(n00, n10, u), LerpUnclamped(n01, n11, u), v);
  // n stays within [-1, 1] for these gradients; map it onto [0, 1].
  return Clamp01((n + 1.0f) * 0.5f);
}

}  // namespace engine
