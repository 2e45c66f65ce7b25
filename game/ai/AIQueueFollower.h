#pragma once
// The queue logic of an agent: walk to a queue's next free spot, take it on arrival, move up as
// agents ahead are served, turn to the counter and be served. The owner (an agent's AI methods
// or its own code) calls these operations: the follower decides nothing on its own. It needs an
// AIAgentMover and an AIInteractionHandler on the same object and stays inert without them.
//
// The owner subscribes GoForwardInLineOfDesk (agents waiting) and
// DecreaseQueueCountAndSetNewTargetQueue (agents still walking) to the queue's OnInteraction
// with the Subscribe... calls; the follower removes both before its own service.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/Registration.h"
#include "engine/math/Vector3.h"
#include "game/ai/AIAgentMover.h"
#include "game/ai/AIInteractionHandler.h"
#include "game/ai/AIQueueObject.h"
#include "game/frame/EventArgs.h"

namespace KelvorCore::Scripts {

class AIQueueFollower : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(AIQueueFollower);

  // Degrees per second of the turn to the counter.
  static constexpr float kTurnSpeed = 480.0f;
  // How close an agent moving up must come to its new spot, world units.
  static constexpr float kMoveUpDistance = 0.1f;

  // The queue to join, set by the owner (or by data, as "AIQueueObject").
  engine::Ref<AIQueueObject> queueObject;

  AIQueueObject* QueueObject() const { return queueObject.get(); }
  void SetQueueObject(AIQueueObject* queue) { queueObject = queue; }
  AIInteractionHandler* InteractionHandler() const { return _interactionHandler.get(); }
  AIAgentMover* AgentMover() const { return _agentMover.get(); }
  bool IsInQueue() const { return _isInQueue; }
  void SetIsInQueue(bool value) { _isInQueue = value; }
  bool IsGoingToQueue() const { return _isGoingToQueue; }
  void SetIsGoingToQueue(bool value) { _isGoingToQueue = value; }
  // This agent's spot index.
  int32_t LocalQueueCount() const { return _localQueueCount; }
  void SetLocalQueueCount(int32_t value) { _localQueueCount = value; }
  engine::Vector3 TargetQueuePosition() const { return _targetQueuePosition; }
  bool ComponentEnabled() const { return _componentEnabled; }

  // Walks straight to the queue's targetTransform, skipping the line.
  void GoToQueueTarget();
  // Walks to the queue's next free spot. A queue without that spot raises
  // engine::ArgumentOutOfRangeException and nothing changes.
  void GoToQueue();
  // On arrival: takes the spot, stops and tells agents still walking to take the next one.
  void WaitInQueue();
  // Stops and turns to the counter's facing, one physics step at a time.
  void RotateToQueueInteraction();
  // Starts being served by the queue.
  void InteractWithQueueTarget();
  void BeforeInteraction();
  void AfterInteraction();

  // OnInteraction handler of a waiting agent: one spot up, unless that is the front (the owner
  // takes the agent to the counter then).
  void GoForwardInLineOfDesk(engine::Object& sender, const EventArgs& args);
  // OnQueue handler of an agent walking to the line: head for the spot now free.
  void SetNewTargetQueue(engine::Object& sender, const EventArgs& args);
  // OnInteraction handler of an agent still walking: head for the spot one nearer the front.
  void DecreaseQueueCountAndSetNewTargetQueue(engine::Object& sender, const EventArgs& args);

  // Subscribe the two OnInteraction handlers to the queue (once each).
  void SubscribeGoForwardInLineOfDesk();
  void SubscribeDecreaseQueueCountAndSetNewTargetQueue();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine TurnRoutine();
  engine::Routine MoveUpRoutine();
  void MoveTo(const engine::Vector3& point);
  void Unsubscribe(engine::Subscription& subscription, bool fromOnQueue);
  template <void (AIQueueFollower::*Handler)(engine::Object&, const EventArgs&)>
  EventHandler<>::Handler Bind();

  engine::Ref<AIInteractionHandler> _interactionHandler;
  engine::Ref<AIAgentMover> _agentMover;
  bool _isInQueue = false;
  bool _isGoingToQueue = false;
  int32_t _localQueueCount = 0;
  engine::Vector3 _targetQueuePosition;
  bool _componentEnabled = false;
  // The queue the subscriptions below belong to.
  engine::Ref<AIQueueObject> _subscribedQueue;
  engine::Subscription _setNewTargetSubscription;
  engine::Subscription _goForwardSubscription;
  engine::Subscription _decreaseSubscription;
};

}  // namespace KelvorCore::Scripts
