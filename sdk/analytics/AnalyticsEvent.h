#pragma once
// One event as the publisher's analytics package receives it.
#include <cstdint>
#include <string>
#include <string_view>

#include "sdk/analytics/EventParams.h"

namespace sdk {

enum class AnalyticsEventKind { LevelStarted, LevelCompleted, LevelFailed, Custom };

struct AnalyticsEvent {
  AnalyticsEventKind kind = AnalyticsEventKind::Custom;
  // The custom event's name, or "level_started", "level_completed", "level_failed".
  std::string name;
  int32_t level = 0;
  EventParams params;

  bool operator==(const AnalyticsEvent&) const = default;
};

// The name a level event carries on the wire ("level_started", ...); empty for Custom.
std::string_view LevelEventName(AnalyticsEventKind kind);

}  // namespace sdk
