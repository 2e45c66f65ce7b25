/*
 * Maps an event kind to its fixed name. The views point at string literals, so they stay valid for
 * the whole run.
 */
#include "sdk/analytics/AnalyticsEvent.h"

namespace sdk {

std::string_view LevelEventName(AnalyticsEventKind kind) {
  switch (kind) {
    case AnalyticsEventKind::LevelStarted:
      return "level_started";
    case AnalyticsEventKind::LevelCompleted:
      return "level_completed";
    case AnalyticsEventKind::LevelFailed:
      return "level_failed";
    case AnalyticsEventKind::Custom:
      break;
  }
  return {};
}

}  // namespace sdk
