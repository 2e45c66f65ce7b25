/*
 * Flattens a closed spanning event into seven positions: the key, start value and time, end value
 * and time, then both descriptions.
 */
#include "game/reporting/KelvorInGameSpanningEventDto.h"

#include "game/reporting/detail/ReportingClock.h"

namespace KelvorCore::Scripts {

std::string KelvorInGameSpanningEventDto::ToRecordText() const {
  return Key + "#!!#" + StartValue + "#!!#" + detail::ToUtcText(StartDateTime) + "#!!#" + EndValue + "#!!#" +
         detail::ToUtcText(EndDateTime) + "#!!#" + StartDescription + "#!!#" + EndDescription;
}

}  // namespace KelvorCore::Scripts
