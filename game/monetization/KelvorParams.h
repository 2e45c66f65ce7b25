#pragma once
// The parameters of one custom analytics event, built by chaining Set calls. Each kind holds at
// most four values; a fifth is dropped with an error in the log and the event still goes out.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "sdk/analytics/EventParams.h"

namespace Game::GenericSystems::MonetizationSystems {

class KelvorParams {
 public:
  static constexpr size_t kMaxValuesPerKind = 4;

  static KelvorParams New() { return {}; }

  // Each returns this record. Once the kind's map holds four entries nothing is stored, not even
  // a new value for a name already there.
  KelvorParams& Set(std::string_view key, std::string_view value);
  KelvorParams& Set(std::string_view key, int32_t value);
  KelvorParams& Set(std::string_view key, double value);

  // The analytics package's record: all integers, then all doubles, then all strings.
  sdk::EventParams ConvertToParams() const;

  std::map<std::string, std::string, std::less<>> stringVals;
  std::map<std::string, int32_t, std::less<>> intVals;
  std::map<std::string, double, std::less<>> doubleVals;
};

}  // namespace Game::GenericSystems::MonetizationSystems
