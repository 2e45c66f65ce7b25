#pragma once
// The state machine of a designer-built graph. Same rules as the framework's StateMachine, with
// states keyed by their names instead of their classes: states of one name share their outgoing
// transitions and skip rules. It works on a private copy of its graph (CloneTransitions), made on
// first need, so the designer asset is never changed. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/ai/BaseVisualTransitions.h"
#include "game/ai/ClassTypeReference.h"

namespace KelvorCore::Scripts {

class VisualStateMachine {
 public:
  using Predicate = std::function<bool()>;

  class Transition {
   public:
    Transition(std::shared_ptr<BaseState> to, Predicate condition)
        : _to(std::move(to)), _condition(std::move(condition)) {}
    const Predicate& Condition() const { return _condition; }
    const std::shared_ptr<BaseState>& To() const { return _to; }

   private:
    std::shared_ptr<BaseState> _to;
    Predicate _condition;
  };

  static const std::vector<Transition> EmptyTransitions;

  VisualStateMachine() = default;
  VisualStateMachine(const VisualStateMachine&) = delete;
  VisualStateMachine& operator=(const VisualStateMachine&) = delete;
  virtual ~VisualStateMachine() = default;

  ClassTypeReference classRef;
  // The designer graph, shared by every machine made from one asset.
  std::shared_ptr<const BaseVisualTransitions> transitions;
  std::shared_ptr<BaseVisualTransitions> cloneTransitions;
  std::unordered_map<std::string, Predicate> ConditionDict;

  const ClassTypeReference& ClassRef() const { return classRef; }
  // The private copy once made, else the designer graph (nullptr when there is none).
  const BaseVisualTransitions* VisualTransitions() const {
    return cloneTransitions ? cloneTransitions.get() : transitions.get();
  }

  // The private graph, made on the first call (with copies of every state). Throws
  // engine::InvalidOperationException when the machine has no graph.
  BaseVisualTransitions& CloneTransitions();
  // Every condition name of the graph that has no predicate yet gets one that returns false.
  void SetConditionsFromTransitions();
  // Builds the graph's tables from ConditionDict, registers them here in order and enters the
  // default state. Errors of the graph's rows propagate (see BaseVisualTransitions::Init).
  void RegisterStates();

  // ConditionDict[key] = predicate, then SetCondition.
  void SetConditionParameter(const std::string& key, Predicate predicate);
  // Into the private graph's predicates; transitions built before keep what they captured.
  void SetCondition(const std::string& key, Predicate predicate);
  const Predicate& GetCondition(const std::string& key) const;

  void AddAnyTransition(std::shared_ptr<BaseState> state, Predicate predicate);
  void AddTransition(const std::shared_ptr<BaseState>& from, std::shared_ptr<BaseState> to, Predicate predicate,
                     Predicate ignoreExitForFromState = {}, Predicate ignoreEnterForToState = {});
  // Throws engine::ArgumentNullException, changing nothing, for an empty state.
  void SetState(std::shared_ptr<BaseState> state);
  void Tick();
  std::optional<Transition> GetTransition() const;

  // Empty until the first SetState.
  const std::shared_ptr<BaseState>& CurrentState() const { return _currentState; }

 protected:
  // Copies the designer fields (class, graph, predicates) into `copy`; no tables, no state.
  void CopyDesignerFieldsTo(VisualStateMachine& copy) const;

 private:
  using SkipRules = std::pair<Predicate, Predicate>;  // ignore exit, ignore enter

  std::vector<Transition> _anyTransitions;
  std::unordered_map<std::string, std::unordered_map<std::string, SkipRules>> _transitionConf;
  std::unordered_map<std::string, std::vector<Transition>> _transitions;
  std::shared_ptr<BaseState> _currentState;
  // Points into _transitions (its elements never move) or at EmptyTransitions.
  const std::vector<Transition>* _currentTransitions = &EmptyTransitions;
};

}  // namespace KelvorCore::Scripts
