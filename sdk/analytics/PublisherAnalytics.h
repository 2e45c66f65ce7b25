#pragma once
// The publisher's analytics package: level progression and named custom events. Backends receive
// every event through Send; the level and custom calls only build the event. Main thread only.
#include <cstdint>
#include <string_view>

#include "sdk/analytics/AnalyticsEvent.h"
#include "sdk/analytics/EventParams.h"

namespace sdk {

class PublisherAnalytics {
 public:
  virtual ~PublisherAnalytics() = default;

  // `level` is the 1-based number of the level being played.
  void LevelStarted(int32_t level, const EventParams& params = {});
  void LevelCompleted(int32_t level, const EventParams& params = {});
  void LevelFailed(int32_t level, const EventParams& params = {});
  // `level` is whatever the caller attaches (-1 when it knows none). An empty record stands for
  // "no parameters". An event with an empty name is rejected with an error, as the package does.
  void CustomEvent(std::string_view name, int32_t level, const EventParams& params = {});

  virtual void Send(const AnalyticsEvent& event) = 0;
};

}  // namespace sdk
