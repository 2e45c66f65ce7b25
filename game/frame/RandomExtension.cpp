/*
 * Maps inclusive and exclusive integer bounds onto the engine's range draw, whose upper bound is
 * exclusive for integers.
 */
#include "game/frame/RandomExtension.h"

namespace KelvorCore::Scripts {

int RandomExtension::KvGetRandomInt(int lowerBound, int upperBound, bool isIncludeV2) {
  if (!isIncludeV2) return engine::Random::Range(lowerBound, upperBound);
  // Bounds 1 and 3 become Range(1, 4), which can yield 3.
  if (upperBound < INT_MAX) return engine::Random::Range(lowerBound, upperBound + 1);
  // upperBound + 1 would overflow: shift the range down by one instead.
  if (lowerBound > INT_MIN) return engine::Random::Range(lowerBound - 1, upperBound) + 1;
  // Full int range: a draw of 0 gives INT_MIN, 4294967295 gives INT_MAX.
  return static_cast<int>(static_cast<int64_t>(engine::Random::NextUInt()) + INT_MIN);
}

float RandomExtension::KvGetRandomFloat(float lowerBound, float upperBound) {
  return engine::Random::Range(lowerBound, upperBound);
}

}  // namespace KelvorCore::Scripts
