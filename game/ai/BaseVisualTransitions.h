#pragma once
// A designer-built state graph (a data asset): its states, its condition names and the rows
// that join them. Owners never run the designer's graph itself: each machine takes a private
// copy (Clone, then SetCloneStates) so several owners can share one asset. The transition rows
// are shared between the asset and its copies; they are never changed at run time.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/ai/AnyTransitionDefiner.h"
#include "game/ai/BaseState.h"
#include "game/ai/ClassTypeReference.h"
#include "game/ai/IVisualStateTransitions.h"
#include "game/ai/TransitionDefiner.h"

namespace KelvorCore::Scripts {

class BaseVisualTransitions : public IVisualStateTransitions {
 public:
  BaseVisualTransitions();
  BaseVisualTransitions(const BaseVisualTransitions&) = delete;
  BaseVisualTransitions& operator=(const BaseVisualTransitions&) = delete;

  std::vector<std::shared_ptr<BaseState>> states;
  std::vector<std::string> conditions;
  int32_t defaultState = 0;
  ClassTypeReference context;  // for designers; not read at run time
  std::shared_ptr<const std::vector<TransitionDefiner>> definedTransitions;
  std::shared_ptr<const std::vector<AnyTransitionDefiner>> anyDefinedTransitions;
  std::vector<std::shared_ptr<BaseState>> cloneStates;

  // The private copies when there are any, else the designer's states. Transient.
  const std::vector<std::shared_ptr<BaseState>>& States() const { return cloneStates.empty() ? states : cloneStates; }

  const std::shared_ptr<BaseState>& DefaultState() const override { return _defaultState; }
  const std::vector<TransitionRecord>& Transitions() const override { return _transitions; }
  const std::vector<AnyTransitionRecord>& AnyTransitions() const override { return _anyTransitions; }

  // A copy of the designer fields that shares the transition rows and the designer's state
  // objects (until SetCloneStates); no clone states, no built tables.
  std::shared_ptr<BaseVisualTransitions> Clone() const;
  // Copies every designer state, in order, once.
  void SetCloneStates();

  // Builds the tables from the rows with a copy of `conditionDict`. Throws
  // engine::ArgumentOutOfRangeException for a state or condition index outside its list and
  // engine::ArgumentNullException "conditions[definedTransition.condition]" for a condition
  // name that has no predicate; the rows before it stay registered.
  void Init(const std::unordered_map<std::string, Predicate>& conditionDict);
  const std::shared_ptr<BaseState>& GetDefaultState() const;
  void DefineTransitions();
  void DefineAnyTransitions();
  virtual void InitStatesObjects() {}

  void AddTransition(std::shared_ptr<BaseState> from, std::shared_ptr<BaseState> to, Predicate condition,
                     Predicate ignoreExitForFromState = {}, Predicate ignoreEnterForToState = {});
  void AddAnyTransition(std::shared_ptr<BaseState> to, Predicate condition);

  // Added or replaced; affects tables built afterwards only.
  void SetCondition(const std::string& key, Predicate predicate);
  bool FindCondition(const std::string& key) const;
  // The stored predicate, or one that always returns false.
  const Predicate& GetCondition(const std::string& key) const;

  // For the designer's menus: every row gets the current state and condition names.
  void SetConditionsAndStatesInTransitions();

 private:
  const std::shared_ptr<BaseState>& StateAt(int32_t index) const;
  const std::string& ConditionAt(int32_t index) const;

  std::unordered_map<std::string, Predicate> _conditionDict;
  std::vector<AnyTransitionRecord> _anyTransitions;
  std::vector<TransitionRecord> _transitions;
  std::shared_ptr<BaseState> _defaultState;
};

}  // namespace KelvorCore::Scripts
