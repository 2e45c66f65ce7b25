#pragma once
// Keeps every event in memory, in the order sent, so tests can read what the game reported.
#include <vector>

#include "sdk/analytics/PublisherAnalytics.h"

namespace sdk {

class RecordingAnalytics : public PublisherAnalytics {
 public:
  void Send(const AnalyticsEvent& event) override { _events.push_back(event); }

  // Transient: invalidated by the next event.
  const std::vector<AnalyticsEvent>& Events() const { return _events; }
  void Clear() { _events.clear(); }

 private:
  std::vector<AnalyticsEvent> _events;
};

}  // namespace sdk
