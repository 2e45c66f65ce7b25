#pragma once
// KV_ASSERT is for our own bugs: it always checks, logs the failed condition at error level and
// aborts, so the test that hit it fails loudly. KV_VALIDATE is the heavy tier, compiled in debug
// builds only. Expected failures (files, network, bad data) never use either: they return a value.
#include <string_view>

namespace engine::detail {
[[noreturn]] void AssertFailed(const char* condition, std::string_view message, const char* file,
                               int line);
}  // namespace engine::detail

#define KV_ASSERT(cond, message)                                              \
  do {                                                                        \
    if (!(cond)) [[unlikely]] {                                               \
      ::engine::detail::AssertFailed(#cond, (message), __FILE__, __LINE__);   \
    }                                                                         \
  } while (false)

#ifndef NDEBUG
#define KV_VALIDATE(cond, message) KV_ASSERT(cond, message)
#else
#define KV_VALIDATE(cond, message) \
  do {                             \
  } while (false)
#endif
