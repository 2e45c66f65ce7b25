#pragma once
// The tables of a designer-built state graph, as a VisualStateMachine reads them.
#include <functional>
#include <memory>
#include <vector>

#include "game/ai/BaseState.h"

namespace KelvorCore::Scripts {

class IVisualStateTransitions {
 public:
  using Predicate = std::function<bool()>;

  // The two skip predicates may be empty (never skip).
  struct TransitionRecord {
    std::shared_ptr<BaseState> from;
    std::shared_ptr<BaseState> to;
    Predicate condition;
    Predicate ignoreExitForFromState;
    Predicate ignoreEnterForToState;
  };

  struct AnyTransitionRecord {
    std::shared_ptr<BaseState> to;
    Predicate condition;
  };

  virtual ~IVisualStateTransitions() = default;
  virtual const std::shared_ptr<BaseState>& DefaultState() const = 0;
  virtual const std::vector<TransitionRecord>& Transitions() const = 0;
  virtual const std::vector<AnyTransitionRecord>& AnyTransitions() const = 0;
};

}  // namespace KelvorCore::Scripts
