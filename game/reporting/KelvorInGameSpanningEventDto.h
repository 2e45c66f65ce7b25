#pragma once
// One event with a start and an end.
#include <chrono>
#include <string>

namespace KelvorCore::Scripts {

struct KelvorInGameSpanningEventDto {
  std::string Key;
  std::string StartValue;
  std::string EndValue;
  std::chrono::system_clock::time_point StartDateTime;
  std::chrono::system_clock::time_point EndDateTime;
  std::string StartDescription;
  std::string EndDescription;

  // Key, StartValue, StartDateTime, EndValue, EndDateTime, StartDescription, EndDescription
  // joined by "#!!#", the times in UTC.
  std::string ToRecordText() const;
};

}  // namespace KelvorCore::Scripts
