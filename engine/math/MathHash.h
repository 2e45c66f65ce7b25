#pragma once
// Order-dependent 64-bit hashing of exact values, for determinism checks (golden hashes of a
// replay). Not for security.
#include <bit>
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

namespace detail {
// splitmix64's finaliser: every input bit affects every output bit.
constexpr uint64_t Mix64(uint64_t v) {
  v ^= v >> 30;
  v *= 0xBF58476D1CE4E5B9ULL;
  v ^= v >> 27;
  v *= 0x94D049BB133111EBULL;
  v ^= v >> 31;
  return v;
}
}  // namespace detail

// Folds value into the running hash h; HashCombine(HashCombine(h, a), b) differs from the
// order b, a.
constexpr uint64_t HashCombine(uint64_t h, uint64_t value) {
  return detail::Mix64(h + 0x9E3779B97F4A7C15ULL + detail::Mix64(value));
}

// Folds the bit pattern of f: 0.0 and -0.0 (and different NaNs) hash differently on purpose, a
// determinism check must see every bit.
constexpr uint64_t HashFloat(uint64_t h, float f) {
  return HashCombine(h, std::bit_cast<uint32_t>(f));
}

constexpr uint64_t HashFloat(uint64_t h, Vector3 v) {
  return HashFloat(HashFloat(HashFloat(h, v.x), v.y), v.z);
}

constexpr uint64_t HashFloat(uint64_t h, Quaternion q) {
  return HashFloat(HashFloat(HashFloat(HashFloat(h, q.x), q.y), q.z), q.w);
}

}  // namespace engine
