#pragma once
// Tray values are 32-bit; sums and products that leave the range stop at its limits instead of
// wrapping (a wrapped sum would turn a huge tray negative).
#include <cmath>
#include <cstdint>
#include <limits>

namespace Game::Scripts::InGame {

struct SaturatingInt {
  static constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  static constexpr int64_t kMax = std::numeric_limits<int32_t>::max();

  static constexpr int32_t Clamp(int64_t value) {
    return static_cast<int32_t>(value < kMin ? kMin : (value > kMax ? kMax : value));
  }
  static constexpr int32_t Add(int32_t a, int64_t b) { return Clamp(static_cast<int64_t>(a) + b); }
  static constexpr int32_t Multiply(int32_t a, int32_t b) { return Clamp(static_cast<int64_t>(a) * b); }
  // NaN counts as 0.
  static int32_t FromDouble(double value) {
    if (std::isnan(value)) return 0;
    if (value <= static_cast<double>(kMin)) return static_cast<int32_t>(kMin);
    if (value >= static_cast<double>(kMax)) return static_cast<int32_t>(kMax);
    return static_cast<int32_t>(value);
  }
};

}  // namespace Game::Scripts::InGame
