#pragma once
// The body of one batch posted to the event server.
#include <cstdint>
#include <string>
#include <vector>

namespace KelvorCore::Scripts {

struct KelvorInGameEventDto {
  std::string AppId;
  std::string UserId;
  int32_t Level = 0;
  std::vector<std::string> OneTimeEvents;
  std::vector<std::string> SpanningEvents;

  // One JSON object, fields in this order, no whitespace; invalid UTF-8 becomes U+FFFD.
  std::string ToJson() const;
};

}  // namespace KelvorCore::Scripts
