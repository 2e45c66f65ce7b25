/*
 * Flattens an instant event into one string; empty fields keep their separators, so positions stay
 * fixed.
 */
#include "game/reporting/KelvorInGameOneTimeEventDto.h"

#include "game/reporting/detail/ReportingClock.h"

namespace KelvorCore::Scripts {

std::string KelvorInGameOneTimeEventDto::ToRecordText() const {
  return Key + "#!!#" + Value + "#!!#" + detail::ToUtcText(DateTime) + "#!!#" + StartDescription;
}

}  // namespace KelvorCore::Scripts
