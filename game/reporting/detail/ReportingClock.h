#pragma once
// The reporters' clocks and the wire form of their times. Tests stop both clocks and move them
// by hand, so expiries and play times can be checked without waiting. Any thread.
#include <chrono>
#include <string>

namespace KelvorCore::Scripts::detail {

class ReportingClock {
 public:
  // The wall clock: records carry it and are sent in UTC.
  static std::chrono::system_clock::time_point Now();
  // For durations: unaffected by changes of the wall clock.
  static std::chrono::steady_clock::time_point SteadyNow();

  // Both clocks stand still, the wall clock at `wallNow`, until moved or released.
  static void FreezeForTests(std::chrono::system_clock::time_point wallNow);
  static void AdvanceForTests(std::chrono::nanoseconds by);
  static void UseSystemClocksForTests();
};

// "yyyy-MM-ddTHH:mm:ss.fffffffZ": UTC, 24-hour clock, seven fractional digits (100 ns ticks,
// truncated).
std::string ToUtcText(std::chrono::system_clock::time_point time);

}  // namespace KelvorCore::Scripts::detail
