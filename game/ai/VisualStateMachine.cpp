/*
 * Runs a state graph from a private copy. Predicates are collected in ConditionDict first;
 * RegisterStates then has the graph build its records, files them here by state name and enters
 * the default state. From then on each Tick takes at most one transition and ticks the state that
 * is current afterwards. Predicates set after RegisterStates do not reach the transitions already
 * filed.
 */
#include "game/ai/VisualStateMachine.h"

#include "engine/core/Errors.h"

namespace KelvorCore::Scripts {
namespace {

void RequireState(const std::shared_ptr<BaseState>& state, const char* message) {
  if (!state) throw engine::ArgumentNullException(message);
}

void RequireCondition(const VisualStateMachine::Predicate& condition) {
  if (!condition) throw engine::ArgumentNullException("A transition needs a condition");
}

const VisualStateMachine::Predicate& AlwaysFalse() {
  static const VisualStateMachine::Predicate never = [] { return false; };
  return never;
}

}  // namespace

// Gives _currentTransitions a valid target for states without outgoing transitions, so
// GetTransition needs no null check.
const std::vector<VisualStateMachine::Transition> VisualStateMachine::EmptyTransitions;

BaseVisualTransitions& VisualStateMachine::CloneTransitions() {
  if (!cloneTransitions) {
    if (!transitions) throw engine::InvalidOperationException("The state machine has no state graph");
    cloneTransitions = transitions->Clone();
    cloneTransitions->SetCloneStates();
  }
  return *cloneTransitions;
}

void VisualStateMachine::SetConditionsFromTransitions() {
  BaseVisualTransitions& graph = CloneTransitions();
  for (const std::string& name : graph.conditions) {
    // try_emplace leaves predicates set earlier alone. The placeholder is needed because Init
    // throws when a row's condition has no entry.
    ConditionDict.try_emplace(name, [] { return false; });
  }
}

void VisualStateMachine::RegisterStates() {
  SetConditionsFromTransitions();
  BaseVisualTransitions& graph = CloneTransitions();
  graph.Init(ConditionDict);
  for (const auto& record : graph.Transitions()) {
    AddTransition(record.from, record.to, record.condition, record.ignoreExitForFromState,
                  record.ignoreEnterForToState);
  }
  for (const auto& record : graph.AnyTransitions()) AddAnyTransition(record.to, record.condition);
  // Must come last: SetState looks up the state's outgoing list once, on entry, and would settle
  // on the empty list if the transitions were not filed yet.
  SetState(graph.DefaultState());
}

// Both stores are written because Init replaces the graph's predicates with ConditionDict; one set
// through SetCondition alone is lost when RegisterStates runs.
void VisualStateMachine::SetConditionParameter(const std::string& key, Predicate predicate) {
  ConditionDict.insert_or_assign(key, predicate);
  SetCondition(key, std::move(predicate));
}

void VisualStateMachine::SetCondition(const std::string& key, Predicate predicate) {
  CloneTransitions().SetCondition(key, std::move(predicate));
}

const VisualStateMachine::Predicate& VisualStateMachine::GetCondition(const std::string& key) const {
  const BaseVisualTransitions* graph = VisualTransitions();
  return graph == nullptr ? AlwaysFalse() : graph->GetCondition(key);
}

void VisualStateMachine::AddAnyTransition(std::shared_ptr<BaseState> state, Predicate predicate) {
  RequireState(state, "A transition needs a target state");
  RequireCondition(predicate);
  _anyTransitions.emplace_back(std::move(state), std::move(predicate));
}

void VisualStateMachine::AddTransition(const std::shared_ptr<BaseState>& from, std::shared_ptr<BaseState> to,
                                       Predicate predicate, Predicate ignoreExitForFromState,
                                       Predicate ignoreEnterForToState) {
  RequireState(from, "A transition needs a source state");
  RequireState(to, "A transition needs a target state");
  RequireCondition(predicate);
  std::vector<Transition>& list = _transitions[from->name];
  // The first rules for a pair of names win. A second transition from "A" to "B" is still added to
  // the list, but its own skip predicates are dropped.
  _transitionConf[from->name].try_emplace(to->name, std::move(ignoreExitForFromState), std::move(ignoreEnterForToState));
  list.emplace_back(std::move(to), std::move(predicate));
}

void VisualStateMachine::SetState(std::shared_ptr<BaseState> state) {
  RequireState(state, "State cannot be null");
  // Compares objects, not names: a different state object with the same name is still exited and
  // entered.
  if (state == _currentState) return;

  // Both skip predicates are asked before anything changes, so they see the old state as current.
  // The first state has no predecessor and is always entered.
  bool ignoreExit = false;
  bool ignoreEnter = false;
  if (_currentState) {
    if (auto from = _transitionConf.find(_currentState->name); from != _transitionConf.end()) {
      if (auto rules = from->second.find(state->name); rules != from->second.end()) {
        const SkipRules& skip = rules->second;
        ignoreExit = skip.first && skip.first();
        ignoreEnter = skip.second && skip.second();
      }
    }
  }

  if (_currentState && !ignoreExit) _currentState->OnExit();
  _currentState = state;
  auto list = _transitions.find(state->name);
  _currentTransitions = list == _transitions.end() ? &EmptyTransitions : &list->second;
  if (!ignoreEnter) state->OnEnter();
}

// Transitions from any state go first, then the current state's own, each in the order added; the
// first true condition wins. If that one leads to the current state, SetState does nothing and the
// state's own transitions are not tried in this tick.
std::optional<VisualStateMachine::Transition> VisualStateMachine::GetTransition() const {
  for (const Transition& transition : _anyTransitions) {
    if (transition.Condition()()) return transition;
  }
  for (const Transition& transition : *_currentTransitions) {
    if (transition.Condition()()) return transition;
  }
  return std::nullopt;
}

void VisualStateMachine::Tick() {
  if (std::optional<Transition> transition = GetTransition()) SetState(transition->To());
  if (_currentState) _currentState->Tick();
}

void VisualStateMachine::CopyDesignerFieldsTo(VisualStateMachine& copy) const {
  copy.classRef = classRef;
  copy.transitions = transitions;
  // Predicates are copied with their captures, so one that captured a pointer to an owner still
  // asks that same owner.
  copy.ConditionDict = ConditionDict;
}

}  // namespace KelvorCore::Scripts
