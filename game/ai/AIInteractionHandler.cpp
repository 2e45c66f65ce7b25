/*
 * Runs a timed interaction as a coroutine and records its outcome in two flags that the owner
 * polls and resets. The target is held as an interface pointer plus, for engine objects, a
 * reference that shows when it is destroyed.
 */
#include "game/ai/AIInteractionHandler.h"

#include "engine/data/ComponentRegistry.h"

namespace KelvorCore::Scripts {

void AIInteractionHandler::RegisterType(engine::ComponentType<AIInteractionHandler>& type) {
  type.Describe("AIInteractionHandler");
}

void AIInteractionHandler::SetCurrentInteractionTarget(IAIInteractionTarget* target) {
  _target = target;
  auto* object = dynamic_cast<engine::Object*>(target);
  _targetIsObject = object != nullptr;
  _targetObject = object;
}

// A target that is not an engine object counts as alive until it is replaced.
bool AIInteractionHandler::TargetAlive() const {
  return _target != nullptr && (!_targetIsObject || static_cast<bool>(_targetObject));
}

IAIInteractionTarget* AIInteractionHandler::CurrentInteractionTarget() const { return TargetAlive() ? _target : nullptr; }

void AIInteractionHandler::Interact(std::function<void()> before, std::function<void()> after) {
  StartCoroutine(InteractionRoutine(std::move(before), std::move(after)));
}

engine::Routine AIInteractionHandler::InteractionRoutine(std::function<void()> before, std::function<void()> after) {
  if (before) before();
  if (!TargetAlive()) co_return;
  co_await engine::WaitSeconds(_target->InteractionTime());
  if (after) after();
  // The wait or the callback may have outlasted the target; then neither the notification nor the
  // flags follow.
  if (!TargetAlive()) co_return;
  _target->FireOnInteraction();
  _isInteractedWithTarget = true;
  _canInteractWithTarget = false;
}

}  // namespace KelvorCore::Scripts
