#pragma once
// Something an agent interacts with for a while (a counter that serves): how long one
// interaction takes, a notification when it ends, and hooks around it.
#include "engine/core/Event.h"
#include "game/frame/EventArgs.h"

namespace KelvorCore::Scripts {

class IAIInteractionTarget {
 public:
  virtual ~IAIInteractionTarget() = default;
  // Seconds of scaled time.
  virtual float InteractionTime() const = 0;
  virtual engine::Subscription SubscribeOnInteraction(EventHandler<>::Handler handler) = 0;
  virtual void UnsubscribeOnInteraction(engine::Subscription subscription) = 0;
  virtual void FireOnInteraction() = 0;
  virtual void BeforeInteraction() = 0;
  virtual void AfterInteraction() = 0;
};

}  // namespace KelvorCore::Scripts
