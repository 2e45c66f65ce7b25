#pragma once
// One event that happened at an instant.
#include <chrono>
#include <string>

namespace KelvorCore::Scripts {

struct KelvorInGameOneTimeEventDto {
  std::string Key;
  std::string Value;
  std::chrono::system_clock::time_point DateTime;
  std::string StartDescription;

  // "Key#!!#Value#!!#DateTime#!!#StartDescription", the time in UTC.
  std::string ToRecordText() const;
};

}  // namespace KelvorCore::Scripts
