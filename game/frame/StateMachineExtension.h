#pragma once
#include "game/frame/IStateTransitions.h"
#include "game/frame/StateMachine.h"

namespace KelvorCore::Scripts {

class StateMachineExtension {
 public:
  StateMachineExtension() = delete;

  // Copies the tables into the machine in their order, then enters the default state at once.
  static void RegisterStates(StateMachine& stateMachine, const IStateTransitions& stateTransitions);
};

}  // namespace KelvorCore::Scripts
