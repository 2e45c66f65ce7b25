/*
 * Formats whole seconds as minutes and padded seconds; hours are not split off, so 3600 gives
 * "60:00".
 */
#include "game/popups/TimerText.h"

namespace KelvorCore::GenericSystems {

std::string ToTimerText(int seconds) {
  if (seconds < 0) seconds = 0;
  const int minutes = seconds / 60;
  const int rest = seconds % 60;
  return std::to_string(minutes) + ":" + (rest <= 9 ? "0" : "") + std::to_string(rest);
}

}  // namespace KelvorCore::GenericSystems
