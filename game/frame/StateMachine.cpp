/*
 * Each Tick looks for the first transition whose condition holds, switches through SetState if
 * there is one, then ticks the current state. Transitions and skip rules are stored by the class
 * of the state, while the current state is compared by instance. Add a state's transitions before
 * entering it, because its list is looked up only in SetState.
 */
#include "game/frame/StateMachine.h"

#include <typeinfo>

#include "engine/core/Errors.h"

namespace KelvorCore::Scripts {
namespace {

// typeid on a reference gives the dynamic class, so two instances of one class share their
// transitions.
std::type_index ClassOf(const IState& state) { return std::type_index(typeid(state)); }

void RequireState(const std::shared_ptr<IState>& state, const char* message) {
  if (!state) throw engine::ArgumentNullException(message);
}

void RequireCondition(const StateMachine::Predicate& condition) {
  if (!condition) throw engine::ArgumentNullException("A transition needs a condition");
}

}  // namespace

// Stands in for the list of a state without transitions, so GetTransition can loop without a null
// check.
const std::vector<StateMachine::Transition> StateMachine::EmptyTransitions;

void StateMachine::AddAnyTransition(std::shared_ptr<IState> state, Predicate predicate) {
  RequireState(state, "A transition needs a target state");
  RequireCondition(predicate);
  _anyTransitions.emplace_back(std::move(state), std::move(predicate));
}

void StateMachine::AddTransition(const std::shared_ptr<IState>& from, std::shared_ptr<IState> to,
                                 Predicate predicate, Predicate ignoreExitForFromState,
                                 Predicate ignoreEnterForToState) {
  RequireState(from, "A transition needs a source state");
  RequireState(to, "A transition needs a target state");
  RequireCondition(predicate);
  const std::type_index fromClass = ClassOf(*from);
  std::vector<Transition>& list = _transitions[fromClass];
  // try_emplace keeps the first pair of skip rules for two classes; a second transition between
  // them adds its condition, but its own skip rules are dropped.
  _transitionConf[fromClass].try_emplace(ClassOf(*to), std::move(ignoreExitForFromState),
                                         std::move(ignoreEnterForToState));
  list.emplace_back(std::move(to), std::move(predicate));
}

void StateMachine::SetState(std::shared_ptr<IState> state) {
  RequireState(state, "State cannot be null");
  // Setting the current instance again runs neither OnExit nor OnEnter, so an any-transition whose
  // condition stays true does not re-enter its target every tick.
  if (state == _currentState) return;

  bool ignoreExit = false;
  bool ignoreEnter = false;
  if (_currentState) {
    // The rules depend only on the two classes, so they also apply to direct SetState calls and
    // any-transitions. Both are evaluated before OnExit can change what they look at.
    if (auto from = _transitionConf.find(ClassOf(*_currentState)); from != _transitionConf.end()) {
      if (auto rules = from->second.find(ClassOf(*state)); rules != from->second.end()) {
        const SkipRules& skip = rules->second;
        // An empty predicate means the step is not skipped.
        ignoreExit = skip.first && skip.first();
        ignoreEnter = skip.second && skip.second();
      }
    }
  }

  if (_currentState && !ignoreExit) _currentState->OnExit();
  // The new state and its list are in place before OnEnter, so an OnEnter that calls SetState
  // leaves from the new state.
  _currentState = state;
  auto list = _transitions.find(ClassOf(*state));
  _currentTransitions = list == _transitions.end() ? &EmptyTransitions : &list->second;
  if (!ignoreEnter) state->OnEnter();
}

std::optional<StateMachine::Transition> StateMachine::GetTransition() const {
  // Any-transitions win over the state's own, and within a list the one added first wins.
  for (const Transition& transition : _anyTransitions) {
    if (transition.Condition()()) return transition;
  }
  for (const Transition& transition : *_currentTransitions) {
    if (transition.Condition()()) return transition;
  }
  return std::nullopt;
}

void StateMachine::Tick() {
  // The state just entered is ticked in this same call, not in the next one.
  if (std::optional<Transition> transition = GetTransition()) SetState(transition->To());
  if (_currentState) _currentState->Tick();
}

}  // namespace KelvorCore::Scripts
