/*
 * Holds designer numbers to a range and logs the first correction for a field name. Values in
 * range return before the lock is taken. The others share one set of names across both functions,
 * so a name warned about by one stays silent in the other.
 */
#include "game/frame/DesignerValue.h"

#include <cmath>
#include <mutex>
#include <set>
#include <string>

#include "engine/core/Log.h"

namespace KelvorCore::Scripts {
namespace {

std::mutex g_mutex;
std::set<std::string, std::less<>> g_warned;

}  // namespace

float DesignerValue::ScreenSeconds(float value, std::string_view field, const engine::Object* context) {
  if (value >= 0.0f && value <= kMaxScreenSeconds) return value;
  // NaN fails both comparisons above and this one too, so it ends as 0. With the limit of 10, 25
  // becomes 10 and -3 becomes 0.
  const float used = value > kMaxScreenSeconds ? kMaxScreenSeconds : 0.0f;
  std::lock_guard lock(g_mutex);
  if (g_warned.emplace(field).second) {
    engine::Log::Warning(std::string(field) + " is " + std::to_string(value) + " s, outside 0 to " +
                             std::to_string(kMaxScreenSeconds) + " s; " + std::to_string(used) + " s is used",
                         context);
  }
  return used;
}

int32_t DesignerValue::Count(int32_t value, int32_t maximum, std::string_view field, const engine::Object* context) {
  if (value >= 0 && value <= maximum) return value;
  const int32_t used = value > maximum ? maximum : 0;
  std::lock_guard lock(g_mutex);
  if (g_warned.emplace(field).second) {
    engine::Log::Warning(std::string(field) + " is " + std::to_string(value) + ", outside 0 to " +
                             std::to_string(maximum) + "; " + std::to_string(used) + " is used",
                         context);
  }
  return used;
}

void DesignerValue::ResetForTests() {
  std::lock_guard lock(g_mutex);
  g_warned.clear();
}

}  // namespace KelvorCore::Scripts
