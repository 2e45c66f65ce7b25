#pragma once
// The base of a state owner's transition tables. A derived class creates its states in
// InitStatesObjects(), names the default state in GetDefaultState(), then adds its transitions in
// DefineTransitions() and DefineAnyTransitions(), always in that order.
//
// A C++ constructor cannot run those overrides (virtual calls from a base constructor reach the
// base versions), so construction is two-phase: Create<TTransitions>(context, args...) constructs
// the derived object and then runs the four definitions on the finished object. The derived
// constructor takes the BuildKey that only Create can make and passes it on, so no transitions
// object exists without its definitions:
//
//   class GameTransitions final : public BaseTransitions<GameManager> {
//    public:
//     GameTransitions(BuildKey key, GameManager& owner) : BaseTransitions(key, owner) {}
//    protected:
//     void InitStatesObjects() override;
//     ...
//   };
//   auto transitions = GameTransitions::Create<GameTransitions>(gameManager);
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/frame/IState.h"
#include "game/frame/IStateTransitions.h"

namespace KelvorCore::Scripts {

template <class TContext>
class BaseTransitions : public IStateTransitions {
 public:
  class BuildKey {
    friend class BaseTransitions;
    BuildKey() = default;
  };

  // Constructs TTransitions(BuildKey, context, args...) and runs its definitions. `context` must
  // outlive the transitions object; states that outlive it keep their own way to the owner.
  template <class TTransitions, class... Args>
  static std::unique_ptr<TTransitions> Create(TContext& context, Args&&... args) {
    static_assert(std::is_base_of_v<BaseTransitions, TTransitions>);
    auto transitions = std::make_unique<TTransitions>(BuildKey{}, context, std::forward<Args>(args)...);
    static_cast<BaseTransitions&>(*transitions).Build();
    return transitions;
  }

  // The owner that the states refer to.
  TContext& Context() const { return _context; }

  const std::shared_ptr<IState>& DefaultState() const override { return _defaultState; }
  const std::vector<TransitionRecord>& Transitions() const override { return _transitions; }
  const std::vector<AnyTransitionRecord>& AnyTransitions() const override { return _anyTransitions; }

 protected:
  BaseTransitions(BuildKey, TContext& context) : _context(context) {}

  virtual std::shared_ptr<IState> GetDefaultState() { return nullptr; }
  virtual void InitStatesObjects() {}
  virtual void DefineTransitions() {}
  virtual void DefineAnyTransitions() {}

  void AddTransition(std::shared_ptr<IState> from, std::shared_ptr<IState> to, Predicate condition,
                     Predicate ignoreExitForFromState = {}, Predicate ignoreEnterForToState = {}) {
    _transitions.push_back(TransitionRecord{std::move(from), std::move(to), std::move(condition),
                                            std::move(ignoreExitForFromState),
                                            std::move(ignoreEnterForToState)});
  }

  void AddAnyTransition(std::shared_ptr<IState> to, Predicate condition) {
    _anyTransitions.push_back(AnyTransitionRecord{std::move(to), std::move(condition)});
  }

 private:
  // States exist before the default is chosen, and both before any transition names them.
  void Build() {
    InitStatesObjects();
    _defaultState = GetDefaultState();
    DefineTransitions();
    DefineAnyTransitions();
  }

  TContext& _context;
  std::vector<AnyTransitionRecord> _anyTransitions;
  std::vector<TransitionRecord> _transitions;
  std::shared_ptr<IState> _defaultState;
};

}  // namespace KelvorCore::Scripts
