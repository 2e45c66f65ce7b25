#pragma once
// The body of one play-time report.
#include <string>

namespace KelvorCore::Scripts {

struct SendData {
  std::string app_id;
  std::string player_id;
  // Whole milliseconds in the foreground, as decimal text.
  std::string milli_seconds;
  std::string os_type;
  std::string version;

  // One JSON object, fields in this order, no whitespace; invalid UTF-8 becomes U+FFFD.
  std::string ToJson() const;
};

}  // namespace KelvorCore::Scripts
