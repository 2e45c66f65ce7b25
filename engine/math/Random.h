#pragma once
// Deterministic random numbers. RandomState is a xoshiro128** generator seeded through
// splitmix64: small, fast, and the same sequence on every compiler and library (no std
// distributions, whose results differ between implementations). Copy it to save and restore a
// position in the sequence. Random is the game's shared generator; it is not thread-safe.
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class RandomState {
 public:
  // Seeded with 0.
  RandomState();
  explicit RandomState(uint32_t seed);

  // Restarts the sequence for seed; equal seeds give equal sequences.
  void InitState(uint32_t seed);

  // The next 32 raw bits.
  uint32_t NextUInt();
  // Uniform in [0, 1], both ends included: one of the 2^24 values k / (2^24 - 1).
  float value();
  // Uniform integer in [minInclusive, maxExclusive), without modulo bias; minInclusive when
  // maxExclusive <= minInclusive.
  int Range(int minInclusive, int maxExclusive);
  // Uniform float between the bounds, both included (the bounds may come in either order).
  float Range(float minInclusive, float maxInclusive);
  // Uniform point in (or on) the unit ball.
  Vector3 insideUnitSphere();
  // Uniform point in (or on) the unit disc.
  Vector2 insideUnitCircle();
  // Uniform unit vector.
  Vector3 onUnitSphere();
  // Uniformly distributed rotation.
  Quaternion rotationUniform();

  friend bool operator==(const RandomState& a, const RandomState& b) {
    return a._s[0] == b._s[0] && a._s[1] == b._s[1] && a._s[2] == b._s[2] && a._s[3] == b._s[3];
  }

 private:
  uint32_t _s[4];
};

// The process-wide generator every game system draws from. Starts seeded with 0; the game seeds
// it once at start-up (--seed) so a run repeats exactly.
struct Random {
  // The shared state: assign a copy back to restore a saved position.
  static RandomState& State();
  static void InitState(uint32_t seed) { State().InitState(seed); }
  static uint32_t NextUInt() { return State().NextUInt(); }
  static float value() { return State().value(); }
  static int Range(int minInclusive, int maxExclusive) {
    return State().Range(minInclusive, maxExclusive);
  }
  static float Range(float minInclusive, float maxInclusive) {
    return State().Range(minInclusive, maxInclusive);
  }
  static Vector3 insideUnitSphere() { return State().insideUnitSphere(); }
  static Vector2 insideUnitCircle() { return State().insideUnitCircle(); }
  static Vector3 onUnitSphere() { return State().onUnitSphere(); }
  static Quaternion rotationUniform() { return State().rotationUniform(); }
};

}  // namespace engine
