#pragma once
// Random draws from the shared engine::Random, so a seeded run repeats exactly.
#include <climits>
#include <cstdint>
#include <type_traits>

#include "engine/math/Random.h"

namespace KelvorCore::Scripts {

// The number of declared members of an enum whose members are numbered 0 to count - 1. Found as a
// trailing `Count` enumerator; specialize for an enum without one.
template <class T>
struct KvEnumCount {
  static_assert(std::is_enum_v<T>);
  static_assert(requires { T::Count; }, "give the enum a trailing Count member or specialize KvEnumCount");
  static constexpr int value = static_cast<int>(T::Count);
};

class RandomExtension {
 public:
  RandomExtension() = delete;

  // Uniform from lowerBound to upperBound - 1, or to upperBound itself when isIncludeV2 is true.
  // lowerBound when the range is empty.
  static int KvGetRandomInt(int lowerBound, int upperBound, bool isIncludeV2);

  // Uniform between the bounds, both included.
  static float KvGetRandomFloat(float lowerBound, float upperBound);

  // A uniformly drawn member of T.
  template <class T>
  static T KvGetRandomEnum() {
    constexpr int count = KvEnumCount<T>::value;
    static_assert(count > 0, "an enum without members has nothing to draw");
    return static_cast<T>(engine::Random::Range(0, count));
  }
};

}  // namespace KelvorCore::Scripts
