/*
 * Serves wall and steady time either from the system clocks or, while frozen, from stored starting
 * points plus a common advance, and formats wall times as text. Freezing stores both starting
 * points, and advancing adds to one counter, so the two clocks move by the same amount. The shared
 * state is held in atomics, as nanosecond counts and a flag.
 */
#include "game/reporting/detail/ReportingClock.h"

#include <atomic>
#include <cstdio>
#include <ctime>

namespace KelvorCore::Scripts::detail {
namespace {

using namespace std::chrono;

std::atomic<bool> g_frozen{false};
std::atomic<int64_t> g_frozenWallNs{0};
std::atomic<int64_t> g_advancedNs{0};
// Where the steady clock stood when the clocks were frozen.
std::atomic<int64_t> g_frozenSteadyNs{0};

}  // namespace

system_clock::time_point ReportingClock::Now() {
  if (!g_frozen.load()) return system_clock::now();
  // The cast is needed because the tick of system_clock differs between platforms and may be
  // coarser than a nanosecond.
  return system_clock::time_point(duration_cast<system_clock::duration>(nanoseconds(g_frozenWallNs.load() + g_advancedNs.load())));
}

steady_clock::time_point ReportingClock::SteadyNow() {
  if (!g_frozen.load()) return steady_clock::now();
  return steady_clock::time_point(duration_cast<steady_clock::duration>(nanoseconds(g_frozenSteadyNs.load() + g_advancedNs.load())));
}

void ReportingClock::FreezeForTests(system_clock::time_point wallNow) {
  g_frozenWallNs = duration_cast<nanoseconds>(wallNow.time_since_epoch()).count();
  g_frozenSteadyNs = duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
  g_advancedNs = 0;
  // Set last, so a reader that sees the flag finds the starting points already stored.
  g_frozen = true;
}

// Shows no effect while the clocks run freely, and the next freeze resets the counter.
void ReportingClock::AdvanceForTests(nanoseconds by) { g_advancedNs += by.count(); }

void ReportingClock::UseSystemClocksForTests() {
  g_frozen = false;
  g_advancedNs = 0;
}

std::string ToUtcText(system_clock::time_point time) {
  using Ticks = duration<int64_t, std::ratio<1, 10'000'000>>;
  // floor rounds down even before 1970, which keeps the tick count from going negative: a quarter
  // second before the epoch becomes second -1 plus 2,500,000 x 3 = 7,500,000 ticks, printed as
  // 23:59:59.7500000.
  const auto seconds = floor<std::chrono::seconds>(time);
  const int64_t ticks = duration_cast<Ticks>(time - seconds).count();
  const std::time_t whole = system_clock::to_time_t(seconds);
  std::tm utc{};
  // gmtime_r fills the caller's own buffer, whereas gmtime shares one between threads.
  gmtime_r(&whole, &utc);
  // Room for any year and tick count the types can hold, so the text is never cut.
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%07lldZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<long long>(ticks));
  return text;
}

}  // namespace KelvorCore::Scripts::detail
