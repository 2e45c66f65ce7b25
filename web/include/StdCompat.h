// Included first in every file of the browser build: the C++20 pieces the game uses that
// Emscripten's older standard library lacks, built on what its compiler already has.
#pragma once
#include <version>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From), "bit_cast needs types of the same size");
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
