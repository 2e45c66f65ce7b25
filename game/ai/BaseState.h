#pragma once
// A state of a designer-built state graph (a data asset). It names up to three methods of the
// graph's owner, by index into `methodNames`; the controller that runs the graph wires the
// state's notifications to them. States are compared by `name`, the asset's name.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/frame/EventArgs.h"

namespace KelvorCore::Scripts {

class BaseState {
 public:
  // (the state, empty arguments). Transient references.
  using StateEvent = engine::Event<BaseState&, const EventArgs&>;

  BaseState() = default;
  BaseState(const BaseState&) = delete;
  BaseState& operator=(const BaseState&) = delete;
  virtual ~BaseState() = default;

  std::string name;

  bool hasEnterMethod = false;
  bool hasExitMethod = false;
  bool hasTickMethod = false;
  // Index into methodNames; negative: no method in that slot.
  int32_t enterMethod = -1;
  int32_t exitMethod = -1;
  int32_t tickMethod = -1;
  std::vector<std::string> methodNames;

  StateEvent EnterEvent;
  StateEvent ExitEvent;
  StateEvent TickEvent;

  std::string currentEnterName;
  std::string currentExitName;
  std::string currentTickName;

  // Raise EnterEvent, ExitEvent, TickEvent with this state as sender.
  virtual void OnEnter();
  virtual void OnExit();
  virtual void Tick();

  // A fresh copy of the designer data, with no handlers subscribed.
  virtual std::shared_ptr<BaseState> Clone() const;

 protected:
  void CopyDataTo(BaseState& copy) const;
};

}  // namespace KelvorCore::Scripts
