#pragma once
// Runs one timed interaction of its agent with a target: a call before, the target's
// interaction time, a call after, then the target's notification.
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/Registration.h"
#include "game/ai/IAIInteractionTarget.h"

namespace KelvorCore::Scripts {

class AIInteractionHandler : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(AIInteractionHandler);

  // The target; when it is an engine object it must outlive the interaction or the routine
  // ends without calling it. Transient.
  IAIInteractionTarget* CurrentInteractionTarget() const;
  void SetCurrentInteractionTarget(IAIInteractionTarget* target);
  bool IsInteractedWithTarget() const { return _isInteractedWithTarget; }
  void SetIsInteractedWithTarget(bool value) { _isInteractedWithTarget = value; }
  bool CanInteractWithTarget() const { return _canInteractWithTarget; }
  void SetCanInteractWithTarget(bool value) { _canInteractWithTarget = value; }

  // Starts the interaction routine with the current target; `before` and `after` may be empty.
  void Interact(std::function<void()> before, std::function<void()> after);

 private:
  engine::Routine InteractionRoutine(std::function<void()> before, std::function<void()> after);
  bool TargetAlive() const;

  IAIInteractionTarget* _target = nullptr;
  engine::Ref<engine::Object> _targetObject;
  bool _targetIsObject = false;
  bool _isInteractedWithTarget = false;
  bool _canInteractWithTarget = false;
};

}  // namespace KelvorCore::Scripts
