/*
 * Turns a declarative transition table into a running state machine in a single call.
 */
#include "game/frame/StateMachineExtension.h"

namespace KelvorCore::Scripts {

void StateMachineExtension::RegisterStates(StateMachine& stateMachine,
                                           const IStateTransitions& stateTransitions) {
  for (const auto& t : stateTransitions.Transitions()) {
    stateMachine.AddTransition(t.from, t.to, t.condition, t.ignoreExitForFromState, t.ignoreEnterForToState);
  }
  for (const auto& t : stateTransitions.AnyTransitions()) stateMachine.AddAnyTransition(t.to, t.condition);
  // Comes last, so the class and any-transitions are all registered before any state is entered.
  stateMachine.SetState(stateTransitions.DefaultState());
}

}  // namespace KelvorCore::Scripts
