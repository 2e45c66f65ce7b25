#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "game/frame/IState.h"

namespace KelvorCore::Scripts {

// The tables a state's owner writes for a StateMachine (see BaseTransitions and
// StateMachineExtension::RegisterStates).
class IStateTransitions {
 public:
  using Predicate = std::function<bool()>;

  // The two skip predicates may be empty (never skip).
  struct TransitionRecord {
    std::shared_ptr<IState> from;
    std::shared_ptr<IState> to;
    Predicate condition;
    Predicate ignoreExitForFromState;
    Predicate ignoreEnterForToState;
  };

  struct AnyTransitionRecord {
    std::shared_ptr<IState> to;
    Predicate condition;
  };

  virtual ~IStateTransitions() = default;
  virtual const std::shared_ptr<IState>& DefaultState() const = 0;
  virtual const std::vector<TransitionRecord>& Transitions() const = 0;
  virtual const std::vector<AnyTransitionRecord>& AnyTransitions() const = 0;
};

}  // namespace KelvorCore::Scripts
