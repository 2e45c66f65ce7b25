#pragma once
// A small finite state machine. Transitions are keyed by the dynamic class of a state, so state
// objects of one class share their outgoing transitions, and each (from class, to class) pair may
// carry two predicates that decide, at the moment of a change, whether the old state's exit and
// the new state's enter are skipped. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/frame/IState.h"

namespace KelvorCore::Scripts {

class StateMachine {
 public:
  using Predicate = std::function<bool()>;

  class Transition {
   public:
    Transition(std::shared_ptr<IState> to, Predicate condition)
        : _to(std::move(to)), _condition(std::move(condition)) {}
    const Predicate& Condition() const { return _condition; }
    const std::shared_ptr<IState>& To() const { return _to; }

   private:
    std::shared_ptr<IState> _to;
    Predicate _condition;
  };

  // The list of a state class that has no transitions.
  static const std::vector<Transition> EmptyTransitions;

  StateMachine() = default;

  // Checked from every state before the state's own transitions, in registration order. Throws
  // engine::ArgumentNullException for an empty state or condition.
  void AddAnyTransition(std::shared_ptr<IState> state, Predicate predicate);

  // Adds a transition from the class of `from` to `to`. The skip predicates of a class pair are
  // those of its first registration. Throws engine::ArgumentNullException for an empty state or
  // condition.
  void AddTransition(const std::shared_ptr<IState>& from, std::shared_ptr<IState> to, Predicate predicate,
                     Predicate ignoreExitForFromState = {}, Predicate ignoreEnterForToState = {});

  // Changes to `state` (nothing when it is already the current object), exiting the old and
  // entering the new unless the pair's skip predicates say otherwise. Throws
  // engine::ArgumentNullException, changing nothing, for an empty state.
  void SetState(std::shared_ptr<IState> state);

  // Takes at most one transition, then ticks the current state.
  void Tick();

  // The first any-transition whose condition holds, else the first of the current state's class.
  std::optional<Transition> GetTransition() const;

  // Empty until the first SetState.
  const std::shared_ptr<IState>& CurrentState() const { return _currentState; }

 private:
  using SkipRules = std::pair<Predicate, Predicate>;  // ignore exit, ignore enter

  std::vector<Transition> _anyTransitions;
  std::unordered_map<std::type_index, std::unordered_map<std::type_index, SkipRules>> _transitionConf;
  std::unordered_map<std::type_index, std::vector<Transition>> _transitions;
  std::shared_ptr<IState> _currentState;
  // Points into _transitions (its elements never move) or at EmptyTransitions.
  const std::vector<Transition>* _currentTransitions = &EmptyTransitions;
};

}  // namespace KelvorCore::Scripts
