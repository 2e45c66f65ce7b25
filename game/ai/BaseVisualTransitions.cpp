/*
 * Turns the designer's index-based rows into transition records that hold state pointers and
 * predicates. Clone and SetCloneStates first give an owner its own graph and states; Init then
 * stores the predicates, picks the default state and walks the two row lists. State and condition
 * indices go through StateAt and ConditionAt, which check the range. States() switches to the
 * clones once they exist, so they must be made before Init, or the records would point at the
 * shared designer states.
 */
#include "game/ai/BaseVisualTransitions.h"

#include "engine/core/Errors.h"

namespace KelvorCore::Scripts {
namespace {

// A static object, because GetCondition returns a reference that must outlive the call.
const IVisualStateTransitions::Predicate& AlwaysFalse() {
  static const IVisualStateTransitions::Predicate never = [] { return false; };
  return never;
}

std::string OutOfRange(const char* what, int32_t index, size_t count) {
  return std::string(what) + " index " + std::to_string(index) + " is out of range (" + std::to_string(count) +
         " entries)";
}

}  // namespace

BaseVisualTransitions::BaseVisualTransitions()
    : definedTransitions(std::make_shared<std::vector<TransitionDefiner>>()),
      anyDefinedTransitions(std::make_shared<std::vector<AnyTransitionDefiner>>()) {}

std::shared_ptr<BaseVisualTransitions> BaseVisualTransitions::Clone() const {
  auto copy = std::make_shared<BaseVisualTransitions>();
  copy->states = states;
  copy->conditions = conditions;
  copy->defaultState = defaultState;
  copy->context = context;
  copy->definedTransitions = definedTransitions;
  copy->anyDefinedTransitions = anyDefinedTransitions;
  return copy;
}

// Keeps the designer's order, so the row indices fit the clones as well. A second call does
// nothing, which keeps the state objects that handlers and records already refer to.
void BaseVisualTransitions::SetCloneStates() {
  if (!cloneStates.empty()) return;
  cloneStates.reserve(states.size());
  for (const auto& state : states) cloneStates.push_back(state->Clone());
}

// The predicates must be stored before the rows are walked, since each row looks its condition up
// by name. The tables are appended to, not cleared, so a repeated call adds every row again.
void BaseVisualTransitions::Init(const std::unordered_map<std::string, Predicate>& conditionDict) {
  _conditionDict = conditionDict;
  _defaultState = GetDefaultState();
  DefineTransitions();
  DefineAnyTransitions();
}

const std::shared_ptr<BaseState>& BaseVisualTransitions::GetDefaultState() const { return StateAt(defaultState); }

// With 3 states the indices 0 to 2 pass; 3 throws "State index 3 is out of range (3 entries)".
const std::shared_ptr<BaseState>& BaseVisualTransitions::StateAt(int32_t index) const {
  const auto& list = States();
  if (index < 0 || static_cast<size_t>(index) >= list.size()) {
    throw engine::ArgumentOutOfRangeException(OutOfRange("State", index, list.size()));
  }
  return list[static_cast<size_t>(index)];
}

const std::string& BaseVisualTransitions::ConditionAt(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= conditions.size()) {
    throw engine::ArgumentOutOfRangeException(OutOfRange("Condition", index, conditions.size()));
  }
  return conditions[static_cast<size_t>(index)];
}

void BaseVisualTransitions::DefineTransitions() {
  for (const TransitionDefiner& row : *definedTransitions) {
    const std::shared_ptr<BaseState>& from = StateAt(row.fromState);
    const std::shared_ptr<BaseState>& to = StateAt(row.toState);
    auto condition = _conditionDict.find(ConditionAt(row.condition));
    if (condition == _conditionDict.end()) {
      throw engine::ArgumentNullException("conditions[definedTransition.condition]");
    }
    // The record takes its own copy of the predicate, which is why replacing the dictionary entry
    // later leaves this transition as it is. Both skip predicates stay empty for designer rows.
    AddTransition(from, to, condition->second);
  }
}

void BaseVisualTransitions::DefineAnyTransitions() {
  for (const AnyTransitionDefiner& row : *anyDefinedTransitions) {
    const std::shared_ptr<BaseState>& to = StateAt(row.toState);
    auto condition = _conditionDict.find(ConditionAt(row.condition));
    if (condition == _conditionDict.end()) {
      throw engine::ArgumentNullException("conditions[definedTransition.condition]");
    }
    AddAnyTransition(to, condition->second);
  }
}

void BaseVisualTransitions::AddTransition(std::shared_ptr<BaseState> from, std::shared_ptr<BaseState> to,
                                          Predicate condition, Predicate ignoreExitForFromState,
                                          Predicate ignoreEnterForToState) {
  _transitions.push_back(TransitionRecord{std::move(from), std::move(to), std::move(condition),
                                          std::move(ignoreExitForFromState), std::move(ignoreEnterForToState)});
}

void BaseVisualTransitions::AddAnyTransition(std::shared_ptr<BaseState> to, Predicate condition) {
  _anyTransitions.push_back(AnyTransitionRecord{std::move(to), std::move(condition)});
}

void BaseVisualTransitions::SetCondition(const std::string& key, Predicate predicate) {
  _conditionDict.insert_or_assign(key, std::move(predicate));
}

bool BaseVisualTransitions::FindCondition(const std::string& key) const { return _conditionDict.count(key) != 0; }

const IVisualStateTransitions::Predicate& BaseVisualTransitions::GetCondition(const std::string& key) const {
  auto it = _conditionDict.find(key);
  return it == _conditionDict.end() ? AlwaysFalse() : it->second;
}

// The row lists are shared with earlier clones, so they are not edited in place: new lists are
// filled and then swapped in, and those clones keep the old ones.
void BaseVisualTransitions::SetConditionsAndStatesInTransitions() {
  std::vector<std::string> stateNames;
  for (const auto& state : States()) stateNames.push_back(state->name);
  auto rows = std::make_shared<std::vector<TransitionDefiner>>(*definedTransitions);
  for (TransitionDefiner& row : *rows) {
    row.states = stateNames;
    row.conditions = conditions;
  }
  auto anyRows = std::make_shared<std::vector<AnyTransitionDefiner>>(*anyDefinedTransitions);
  for (AnyTransitionDefiner& row : *anyRows) {
    row.states = stateNames;
    row.conditions = conditions;
  }
  definedTransitions = std::move(rows);
  anyDefinedTransitions = std::move(anyRows);
}

}  // namespace KelvorCore::Scripts
