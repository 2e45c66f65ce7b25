/*
 * Drives a queue follower through a repeating visit to a counter, one phase at a time. Update
 * tests the condition for leaving the current phase, starts the next movement or interaction
 * through the follower, and changes phase; the follower's own event handlers shift its place in
 * line in between.
 */
#include "game/ai/AIQueueCustomer.h"

#include <cmath>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"

namespace KelvorCore::Scripts {

KV_COMPONENT(AIQueueCustomer, "AIQueueCustomer", KV_FIELD(exitPoint), KV_FIELD(startDelay), KV_FIELD(restDuration),
             KV_FIELD(arriveDistance))

void AIQueueCustomer::Start() {
  _follower = GetComponent<AIQueueFollower>();
  if (!_follower) engine::Log::Error("AIQueueCustomer: needs an AIQueueFollower on its object", this);
  _restLeft = startDelay;
}

// Height is ignored, so a spot above or below the pivot still counts. Offsets of 0.06 in x and
// 0.08 in z give 0.1, which is within the default 0.15.
bool AIQueueCustomer::Arrived(const engine::Vector3& point) const {
  const engine::Vector3 at = transform().position();
  return std::hypot(point.x - at.x, point.z - at.z) <= arriveDistance;
}

void AIQueueCustomer::Join() {
  AIQueueFollower* follower = _follower.get();
  AIQueueObject* queue = follower->QueueObject();
  // A full line: try again after another rest rather than walk to a spot that is not there.
  if (queue == nullptr || queue->QueueCount() >= static_cast<int32_t>(queue->queuePoints.size())) {
    _restLeft = restDuration;
    return;
  }
  // GoToQueue throws before changing anything if the chosen spot does not exist, so the agent can
  // simply stay in Resting.
  try {
    follower->GoToQueue();
  } catch (const engine::ArgumentOutOfRangeException&) {
    _restLeft = restDuration;
    return;
  }
  // From here on, each interaction at the counter moves the walking agent's target one spot
  // forward.
  follower->SubscribeDecreaseQueueCountAndSetNewTargetQueue();
  _phase = Phase::Walking;
}

void AIQueueCustomer::Update() {
  AIQueueFollower* follower = _follower.get();
  if (follower == nullptr || !follower->ComponentEnabled()) return;
  AIQueueObject* queue = follower->QueueObject();
  switch (_phase) {
    case Phase::Resting:
      _restLeft -= engine::Time::deltaTime();
      if (_restLeft <= 0.0f) Join();
      break;
    case Phase::Walking:
      if (Arrived(follower->TargetQueuePosition())) {
        follower->WaitInQueue();
        // Comes after WaitInQueue, which sets the in-queue flag that this handler requires.
        follower->SubscribeGoForwardInLineOfDesk();
        _phase = Phase::Waiting;
      }
      break;
    case Phase::Waiting:
      // At the head of the line the agent walks up to the counter's spot itself.
      if (follower->LocalQueueCount() <= 0 && queue != nullptr) {
        follower->AgentMover()->SetCurrentMoveTarget(queue->QueuePointPosition(0));
        follower->AgentMover()->EnableAgentAndSetDestination();
        _phase = Phase::GoingToFront;
      }
      break;
    case Phase::GoingToFront:
      if (queue != nullptr && Arrived(queue->QueuePointPosition(0))) {
        follower->RotateToQueueInteraction();
        follower->InteractWithQueueTarget();
        _phase = Phase::Served;
      }
      break;
    case Phase::Served:
      if (follower->InteractionHandler()->IsInteractedWithTarget()) {
        // Cleared at once, or the next visit would count as served before its interaction had run.
        follower->InteractionHandler()->SetIsInteractedWithTarget(false);
        ++_servedCount;
        if (auto* exit = exitPoint.get()) {
          follower->AgentMover()->SetCurrentMoveTarget(exit->position());
          follower->AgentMover()->EnableAgentAndSetDestination();
        }
        _phase = Phase::Leaving;
      }
      break;
    case Phase::Leaving:
      // Without an exit point there is nowhere to walk, so the rest begins on the next update.
      if (!exitPoint || Arrived(exitPoint->position())) {
        _restLeft = restDuration;
        _phase = Phase::Resting;
      }
      break;
  }
}

}  // namespace KelvorCore::Scripts
