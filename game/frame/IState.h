#pragma once

namespace KelvorCore::Scripts {

// A state of a StateMachine. States are shared (std::shared_ptr<IState>) between the transitions
// object that creates them and the machine that runs them.
class IState {
 public:
  virtual ~IState() = default;
  virtual void OnEnter() = 0;
  virtual void OnExit() = 0;
  virtual void Tick() = 0;
};

}  // namespace KelvorCore::Scripts
