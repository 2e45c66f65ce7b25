#include "engine/math/Random.h"

#include <cmath>

namespace engine {
namespace {

constexpr uint32_t Rotl(uint32_t v, int k) { return (v << k) | (v >> (32 - k)); }

uint64_t SplitMix64(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// A uniform float in [-1, 1].
float Signed(RandomState& r) { return r.value() * 2.0f - 1.0f; }

}  // namespace

RandomState::RandomState() { InitState(0); }

RandomState::RandomState(uint32_t seed) { InitState(seed); }

void RandomState::InitState(uint32_t seed) {
  // splitmix64 spreads even neighbouring seeds over the whole state.
  uint64_t sm = seed;
  const uint64_t a = SplitMix64(sm);
  const uint64_t b = SplitMix64(sm);
  _s[0] = static_cast<uint32_t>(a);
  _s[1] = static_cast<uint32_t>(a >> 32);
  _s[2] = static_cast<uint32_t>(b);
  _s[3] = static_cast<uint32_t>(b >> 32);
  // An all-zero state would stay zero forever.
  if ((_s[0] | _s[1] | _s[2] | _s[3]) == 0) _s[0] = 1;
}

uint32_t RandomState::NextUInt() {
  // xoshiro128** (Blackman and Vigna).
  const uint32_t result = Rotl(_s[1] * 5u, 7) * 9u;
  const uint32_t t = _s[1] << 9;
  _s[2] ^= _s[0];
  _s[3] ^= _s[1];
  _s[1] ^= _s[2];
  _s[0] ^= _s[3];
  _s[2] ^= t;
  _s[3] = Rotl(_s[3], 11);
  return result;
}

float RandomState::value() {
  // The top 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 reaches 1 itself.
  return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

int RandomState::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Reject the lowest 2^32 mod span raw values so every residue is equally likely.
  const uint32_t threshold = (0u - span) % span;
  for (;;) {
    const uint32_t r = NextUInt();
    if (r >= threshold) return static_cast<int>(static_cast<int64_t>(minInclusive) + r % span);
  }
}

float RandomState::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * value();
}

Vector3 RandomState::insideUnitSphere() {
  // Rejection from the cube: uniform, and free of trigonometry whose last bit varies by library.
  for (;;) {
    const Vector3 p{Signed(*this), Signed(*this), Signed(*this)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Vector2 RandomState::insideUnitCircle() {
  for (;;) {
    const Vector2 p{Signed(*this), Signed(*this)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 RandomState::onUnitSphere() {
  // A uniform point of the ball pushed out to the surface is uniform on the sphere; points too
  // near the centre are redrawn because their direction would be imprecise.
  for (;;) {
    const Vector3 p{Signed(*this), Signed(*this), Signed(*this)};
    const float sqr = p.sqrMagnitude();
    if (sqr > 1e-6f && sqr <= 1.0f) return p / std::sqrt(sqr);
  }
}

Quaternion RandomState::rotationUniform() {
  // The same construction one dimension up: uniform on the unit 3-sphere is a uniform rotation.
  for (;;) {
    const Quaternion q{Signed(*this), Signed(*this), Signed(*this), Signed(*this)};
    const float sqr = Quaternion::Dot(q, q);
    if (sqr > 1e-6f && sqr <= 1.0f) {
      const float inv = 1.0f / std::sqrt(sqr);
      return {q.x * inv, q.y * inv, q.z * inv, q.w * inv};
    }
  }
}

RandomState& Random::State() {
  static RandomState state;
  return state;
}

}  // namespace engine
