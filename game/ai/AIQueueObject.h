#pragma once
// A service point with a line of fixed spots (index 0 is the front). Agents that join count in
// QueueCount; OnQueue tells agents still walking that a spot was taken, OnInteraction that an
// agent has been served. The line must have more spots than agents that can join it:
// HasReachedQueueLimit says when it is full.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Registration.h"
#include "game/ai/IAIInteractionTarget.h"
#include "game/frame/EventArgs.h"

namespace KelvorCore::Scripts {

class AIQueueObject : public engine::Behaviour, public IAIInteractionTarget {
 public:
  KV_COMPONENT_TYPE(AIQueueObject);

  float interactionTime = 2.0f;
  // Where an agent that skips the line walks to.
  engine::Ref<engine::Transform> targetTransform;
  // Its rotation is the facing of an agent being served.
  engine::Ref<engine::Transform> interactionTransform;
  std::vector<engine::Ref<engine::Transform>> queuePoints;

  int32_t QueueCount() const { return _queueCount; }
  void SetQueueCount(int32_t count) { _queueCount = count; }
  bool HasReachedQueueLimit() const;
  // The world position of spot `index`; engine::ArgumentOutOfRangeException for an index
  // outside the spots (or a spot whose object is gone).
  engine::Vector3 QueuePointPosition(int32_t index) const;

  float InteractionTime() const override { return interactionTime; }
  engine::Subscription SubscribeOnInteraction(EventHandler<>::Handler handler) override {
    return OnInteraction.Subscribe(std::move(handler));
  }
  void UnsubscribeOnInteraction(engine::Subscription subscription) override { OnInteraction.Unsubscribe(subscription); }
  void FireOnInteraction() override { OnInteraction.Raise(*this, EventArgs::Empty); }
  void BeforeInteraction() override {}
  void AfterInteraction() override {}
  virtual void FireOnQueue() { OnQueue.Raise(*this, EventArgs::Empty); }

  EventHandler<> OnInteraction;
  EventHandler<> OnQueue;

 private:
  int32_t _queueCount = 0;
};

}  // namespace KelvorCore::Scripts
