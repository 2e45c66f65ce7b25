/*
 * Gives an agent a place in a queue's line and keeps that place current as others join or are
 * served. GoToQueue aims at the first free spot, WaitInQueue takes it, and the interaction calls
 * give it back. While walking, the agent listens to OnQueue and can listen to OnInteraction; while
 * standing it moves up on OnInteraction. The going-to-queue and in-queue flags decide which
 * handler acts, and _localQueueCount holds the index of the agent's own spot. The owner makes the
 * calls in order and adds the two OnInteraction subscriptions itself.
 */
#include "game/ai/AIQueueFollower.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Quaternion.h"

namespace KelvorCore::Scripts {

KV_COMPONENT(AIQueueFollower, "AIQueueFollower", KV_FIELD_AS("AIQueueObject", queueObject))

void AIQueueFollower::Awake() {
  _agentMover = GetComponent<AIAgentMover>();
  _interactionHandler = GetComponent<AIInteractionHandler>();
  if (!_agentMover) engine::Log::Error("Agent Mover is null. NEED: AIAgentMover Component.", this);
  if (!_interactionHandler) engine::Log::Error("Interaction Handler is null. NEED: AIInteractionHandler Component.", this);
  _componentEnabled = _agentMover && _interactionHandler;
}

void AIQueueFollower::OnDestroy() {
  Unsubscribe(_setNewTargetSubscription, true);
  Unsubscribe(_goForwardSubscription, false);
  Unsubscribe(_decreaseSubscription, false);
}

// The member function is a template argument, so the returned handler captures nothing but the
// reference to the agent.
template <void (AIQueueFollower::*Handler)(engine::Object&, const EventArgs&)>
EventHandler<>::Handler AIQueueFollower::Bind() {
  // The queue may outlive this agent: the handler checks that the agent is still there.
  engine::Ref<AIQueueFollower> self(this);
  return [self](engine::Object& sender, const EventArgs& args) {
    if (AIQueueFollower* follower = self.get()) (follower->*Handler)(sender, args);
  };
}

// Goes to the queue the subscription was made on, which may no longer be the one in queueObject.
// If that queue is gone, only the token is dropped.
void AIQueueFollower::Unsubscribe(engine::Subscription& subscription, bool fromOnQueue) {
  if (!subscription) return;
  if (AIQueueObject* queue = _subscribedQueue.get()) {
    (fromOnQueue ? queue->OnQueue : queue->OnInteraction).Unsubscribe(subscription);
  }
  subscription = {};
}

void AIQueueFollower::MoveTo(const engine::Vector3& point) {
  AIAgentMover* mover = _agentMover.get();
  if (mover == nullptr) return;
  mover->SetCurrentMoveTarget(point);
  mover->EnableAgentAndSetDestination();
}

// Walks straight to the queue's target transform without taking a place in line, so neither the
// count nor the subscriptions change.
void AIQueueFollower::GoToQueueTarget() {
  if (!_componentEnabled) return;
  AIQueueObject* queue = queueObject.get();
  if (queue == nullptr || !queue->targetTransform) {
    engine::Log::Error("QueueTarget is null", this);
    return;
  }
  MoveTo(queue->targetTransform->position());
  _interactionHandler->SetCanInteractWithTarget(true);
  _interactionHandler->SetIsInteractedWithTarget(false);
}

void AIQueueFollower::GoToQueue() {
  if (!_componentEnabled) return;
  AIQueueObject* queue = queueObject.get();
  if (queue == nullptr) {
    engine::Log::Error("QueueTarget is null", this);
    return;
  }
  // Throws before anything changes when the queue has no spot left.
  const engine::Vector3 spot = queue->QueuePointPosition(queue->QueueCount());
  _isGoingToQueue = true;
  // On a change of queue the old subscriptions must go before _subscribedQueue is overwritten, or
  // Unsubscribe would hand their tokens to the wrong queue.
  if (!_subscribedQueue.SameAs(engine::Ref<AIQueueObject>(queue))) {
    Unsubscribe(_setNewTargetSubscription, true);
    Unsubscribe(_goForwardSubscription, false);
    Unsubscribe(_decreaseSubscription, false);
    _subscribedQueue = queue;
  }
  if (!_setNewTargetSubscription) {
    _setNewTargetSubscription = queue->OnQueue.Subscribe(Bind<&AIQueueFollower::SetNewTargetQueue>());
  }
  // Spots are numbered from zero, so the number already waiting is also the index of the first
  // free spot: with two in line, the agent heads for spot 2.
  _localQueueCount = queue->QueueCount();
  MoveTo(spot);
  _targetQueuePosition = spot;
}

void AIQueueFollower::WaitInQueue() {
  if (!_componentEnabled) return;
  AIQueueObject* queue = queueObject.get();
  if (queue == nullptr) return;
  _isInQueue = true;
  _isGoingToQueue = false;
  // Raised before OnQueue fires, since walking agents read the count to pick their new spot: when
  // it goes from 2 to 3, they turn to spot 3.
  queue->SetQueueCount(queue->QueueCount() + 1);
  // Must happen before FireOnQueue, or this agent would react to its own arrival and walk off to
  // the next spot.
  Unsubscribe(_setNewTargetSubscription, true);
  _agentMover->StopAndDisableAgent();
  queue->FireOnQueue();
}

void AIQueueFollower::RotateToQueueInteraction() {
  if (!_componentEnabled) return;
  _agentMover->StopAndDisableAgent();
  StartCoroutine(TurnRoutine());
}

engine::Routine AIQueueFollower::TurnRoutine() {
  // Clearing the flag also ends the wait in MoveUpRoutine and makes GoForwardInLineOfDesk ignore
  // further events.
  _isInQueue = false;
  AIQueueObject* queue = queueObject.get();
  if (queue == nullptr || !queue->interactionTransform) co_return;
  // Read once, so the turn does not follow a counter that rotates meanwhile.
  const engine::Quaternion facing = queue->interactionTransform->rotation();
  engine::Transform& body = transform();
  // Equal within the engine's rotation tolerance: a turn that is already done ends at once.
  while (engine::Quaternion::Angle(body.rotation(), facing) > 1e-3f) {
    // Each step is scaled by the fixed time step and followed by a wait for the next fixed update,
    // so the turning speed does not depend on the frame rate.
    body.SetRotation(engine::Quaternion::RotateTowards(body.rotation(), facing,
                                                       engine::Time::fixedDeltaTime() * kTurnSpeed));
    co_await engine::WaitForFixedUpdate();
  }
}

void AIQueueFollower::InteractWithQueueTarget() {
  if (!_componentEnabled) return;
  AIQueueObject* queue = queueObject.get();
  if (queue == nullptr) return;
  _interactionHandler->SetCurrentInteractionTarget(queue);
  // The interaction runs over several frames, so the callbacks check that this agent still exists.
  engine::Ref<AIQueueFollower> self(this);
  _interactionHandler->Interact(
      [self] {
        if (self) self->BeforeInteraction();
      },
      [self] {
        if (self) self->AfterInteraction();
      });
}

// Runs before the interaction time starts. With both OnInteraction handlers gone, the agent no
// longer changes its place when that event is raised for its own service.
void AIQueueFollower::BeforeInteraction() {
  Unsubscribe(_goForwardSubscription, false);
  Unsubscribe(_decreaseSubscription, false);
  _isInQueue = false;
  _isGoingToQueue = false;
}

// The handler calls this before it notifies the target, so the count is already one lower at that
// point.
void AIQueueFollower::AfterInteraction() {
  if (AIQueueObject* queue = queueObject.get()) queue->SetQueueCount(queue->QueueCount() - 1);
  _localQueueCount = 0;
}

// Moves a standing agent up one spot. From index 3 it walks to spot 2; from index 1 it only
// records 0 and stays put, because the owner sends the agent at the head to the counter.
void AIQueueFollower::GoForwardInLineOfDesk(engine::Object& /*sender*/, const EventArgs& /*args*/) {
  if (!_componentEnabled || !_isInQueue) return;
  AIQueueObject* queue = queueObject.get();
  if (queue == nullptr) return;
  const int32_t next = _localQueueCount - 1;
  if (next <= 0) {
    _localQueueCount = next;
    return;
  }
  // Looked up before the index is stored, so an exception for a bad spot leaves the agent's place
  // unchanged.
  const engine::Vector3 spot = queue->QueuePointPosition(next);
  _localQueueCount = next;
  _targetQueuePosition = spot;
  // Ends an earlier move-up that is still running, so that two routines never steer the agent at
  // once. It stops every coroutine of this component, a turn included.
  StopAllCoroutines();
  StartCoroutine(MoveUpRoutine());
}

engine::Routine AIQueueFollower::MoveUpRoutine() {
  AIQueueObject* queue = queueObject.get();
  if (queue == nullptr) co_return;
  MoveTo(queue->QueuePointPosition(_localQueueCount));
  for (;;) {
    const AIAgentMover* mover = _agentMover.get();
    if (mover == nullptr) co_return;
    // The target is read from the mover on each pass, so a new destination set meanwhile is the
    // one waited for. Leaving the line ends the wait early, and the agent is then stopped wherever
    // it is.
    if (engine::Vector3::Distance(transform().position(), mover->CurrentMoveTarget()) > kMoveUpDistance && _isInQueue) {
      co_await engine::NextFrame();
      continue;
    }
    _agentMover->StopAndDisableAgent();
    co_return;
  }
}

// Another agent has just taken a spot, so this one turns to the new first free one. The
// subscription lasts only while walking; WaitInQueue drops it.
void AIQueueFollower::SetNewTargetQueue(engine::Object& /*sender*/, const EventArgs& /*args*/) {
  if (!_componentEnabled) return;
  AIQueueObject* queue = queueObject.get();
  if (queue == nullptr) return;
  const engine::Vector3 spot = queue->QueuePointPosition(queue->QueueCount());
  _localQueueCount = queue->QueueCount();
  _targetQueuePosition = spot;
  MoveTo(spot);
}

void AIQueueFollower::DecreaseQueueCountAndSetNewTargetQueue(engine::Object& /*sender*/, const EventArgs& /*args*/) {
  if (!_componentEnabled || !_isGoingToQueue) return;
  AIQueueObject* queue = queueObject.get();
  if (queue == nullptr) return;
  const int32_t next = _localQueueCount - 1;
  // Unlike a standing agent, a walking one may be sent to spot 0: from index 1 it turns to spot 0,
  // and only from index 0 does it record -1 and keep its course.
  if (next < 0) {
    _localQueueCount = next;
    return;
  }
  const engine::Vector3 spot = queue->QueuePointPosition(next);
  _localQueueCount = next;
  _targetQueuePosition = spot;
  MoveTo(spot);
}

void AIQueueFollower::SubscribeGoForwardInLineOfDesk() {
  AIQueueObject* queue = queueObject.get();
  if (queue == nullptr || _goForwardSubscription) return;
  // Only the other two subscriptions can belong to an older queue, as this one was found empty
  // above.
  if (!_subscribedQueue.SameAs(engine::Ref<AIQueueObject>(queue))) {
    Unsubscribe(_setNewTargetSubscription, true);
    Unsubscribe(_decreaseSubscription, false);
    _subscribedQueue = queue;
  }
  _goForwardSubscription = queue->OnInteraction.Subscribe(Bind<&AIQueueFollower::GoForwardInLineOfDesk>());
}

void AIQueueFollower::SubscribeDecreaseQueueCountAndSetNewTargetQueue() {
  AIQueueObject* queue = queueObject.get();
  if (queue == nullptr || _decreaseSubscription) return;
  if (!_subscribedQueue.SameAs(engine::Ref<AIQueueObject>(queue))) {
    Unsubscribe(_setNewTargetSubscription, true);
    Unsubscribe(_goForwardSubscription, false);
    _subscribedQueue = queue;
  }
  // Listens to the same event as GoForwardInLineOfDesk. Both may be subscribed together, but once
  // WaitInQueue has cleared the going-to-queue flag this one does nothing, so one interaction
  // moves the agent by one spot.
  _decreaseSubscription = queue->OnInteraction.Subscribe(Bind<&AIQueueFollower::DecreaseQueueCountAndSetNewTargetQueue>());
}

}  // namespace KelvorCore::Scripts
