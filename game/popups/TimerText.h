#pragma once
#include <string>

namespace KelvorCore::GenericSystems {

// Seconds as the popups show a countdown: minutes, ":", two-digit seconds (65 -> "1:05",
// 600 -> "10:00", 9 -> "0:09"). Negative values read as 0.
std::string ToTimerText(int seconds);

}  // namespace KelvorCore::GenericSystems
