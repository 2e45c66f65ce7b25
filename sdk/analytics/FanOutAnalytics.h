#pragma once
// Sends every event to several backends in the order they were added. Does not own them: each
// target must outlive this object.
#include <vector>

#include "sdk/analytics/PublisherAnalytics.h"

namespace sdk {

class FanOutAnalytics : public PublisherAnalytics {
 public:
  void Add(PublisherAnalytics& target) { _targets.push_back(&target); }
  void Send(const AnalyticsEvent& event) override {
    for (PublisherAnalytics* target : _targets) target->Send(event);
  }

 private:
  std::vector<PublisherAnalytics*> _targets;
};

}  // namespace sdk
