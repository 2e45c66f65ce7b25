/*
 * Keeps named values in the order they were first set, one entry per name. Each Set overload
 * passes its value to Put, which returns the object so that calls chain.
 */
#include "sdk/analytics/EventParams.h"

#include <algorithm>

namespace sdk {

EventParams& EventParams::Set(std::string_view name, int32_t value) { return Put(name, value); }
EventParams& EventParams::Set(std::string_view name, double value) { return Put(name, value); }
EventParams& EventParams::Set(std::string_view name, std::string_view value) {
  return Put(name, std::string(value));
}

EventParams& EventParams::Put(std::string_view name, Value value) {
  auto it = std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.name == name; });
  if (it != _entries.end()) {
    // Replaced in place: setting a, b, then a again keeps the order a, b.
    it->value = std::move(value);
  } else {
    _entries.push_back(Entry{std::string(name), std::move(value)});
  }
  return *this;
}

}  // namespace sdk
