/*
 * Collects event parameters in one map per value type and copies them into the analytics record on
 * conversion. The Set overloads all go through Put, which enforces the limit.
 */
#include "game/monetization/KelvorParams.h"

#include "engine/core/Log.h"

namespace Game::GenericSystems::MonetizationSystems {
namespace {

// One text for every kind of value.
constexpr std::string_view kTooManyValues = "You cannot set more than 4 string values for event parameters.";

template <class Map, class Value>
void Put(Map& map, std::string_view key, Value&& value) {
  // Counts before looking for the key: with three names stored a repeated one is overwritten, with
  // four it is refused.
  if (map.size() >= KelvorParams::kMaxValuesPerKind) {
    engine::Log::Error(kTooManyValues);
    return;
  }
  map.insert_or_assign(std::string(key), std::forward<Value>(value));
}

}  // namespace

KelvorParams& KelvorParams::Set(std::string_view key, std::string_view value) {
  Put(stringVals, key, std::string(value));
  return *this;
}

KelvorParams& KelvorParams::Set(std::string_view key, int32_t value) {
  Put(intVals, key, value);
  return *this;
}

KelvorParams& KelvorParams::Set(std::string_view key, double value) {
  Put(doubleVals, key, value);
  return *this;
}

sdk::EventParams KelvorParams::ConvertToParams() const {
  sdk::EventParams params;
  // The maps sort by name, so within a kind the values are passed on in name order, not call
  // order.
  for (const auto& [name, value] : intVals) params.Set(name, value);
  for (const auto& [name, value] : doubleVals) params.Set(name, value);
  for (const auto& [name, value] : stringVals) params.Set(name, std::string_view(value));
  return params;
}

}  // namespace Game::GenericSystems::MonetizationSystems
