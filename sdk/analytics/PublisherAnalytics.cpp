/*
 * Turns each level or custom call into one AnalyticsEvent and passes it to the virtual Send, where
 * the backend takes over. Nothing is queued or remembered here, so events reach Send in call
 * order, before the call returns.
 */
#include "sdk/analytics/PublisherAnalytics.h"

#include <string>

#include "engine/core/Log.h"

namespace sdk {

namespace {
// The name is derived from `kind` through LevelEventName, so the three level calls differ only in
// the kind they pass.
AnalyticsEvent LevelEvent(AnalyticsEventKind kind, int32_t level, const EventParams& params) {
  return AnalyticsEvent{kind, std::string(LevelEventName(kind)), level, params};
}
}  // namespace

void PublisherAnalytics::LevelStarted(int32_t level, const EventParams& params) {
  Send(LevelEvent(AnalyticsEventKind::LevelStarted, level, params));
}
void PublisherAnalytics::LevelCompleted(int32_t level, const EventParams& params) {
  Send(LevelEvent(AnalyticsEventKind::LevelCompleted, level, params));
}
void PublisherAnalytics::LevelFailed(int32_t level, const EventParams& params) {
  Send(LevelEvent(AnalyticsEventKind::LevelFailed, level, params));
}

void PublisherAnalytics::CustomEvent(std::string_view name, int32_t level, const EventParams& params) {
  // Leaves before Send, so the backend sees nothing of the event; only its level survives, in the
  // log.
  if (name.empty()) {
    engine::Log::Error("Analytics: a custom event needs a name; event at level " + std::to_string(level) +
                       " dropped");
    return;
  }
  Send(AnalyticsEvent{AnalyticsEventKind::Custom, std::string(name), level, params});
}

}  // namespace sdk
