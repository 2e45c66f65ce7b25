/*
 * Turns enter, exit and tick calls into events that carry the state as sender, so one handler can
 * tell several states apart. Clone makes a new object and fills it through CopyDataTo.
 */
#include "game/ai/BaseState.h"

namespace KelvorCore::Scripts {

void BaseState::OnEnter() { EnterEvent.Raise(*this, EventArgs::Empty); }
void BaseState::OnExit() { ExitEvent.Raise(*this, EventArgs::Empty); }
void BaseState::Tick() { TickEvent.Raise(*this, EventArgs::Empty); }

std::shared_ptr<BaseState> BaseState::Clone() const {
  auto copy = std::make_shared<BaseState>();
  CopyDataTo(*copy);
  return copy;
}

// Lists the designer fields by hand: a field added to BaseState but not here keeps its default
// value in clones.
void BaseState::CopyDataTo(BaseState& copy) const {
  copy.name = name;
  copy.hasEnterMethod = hasEnterMethod;
  copy.hasExitMethod = hasExitMethod;
  copy.hasTickMethod = hasTickMethod;
  copy.enterMethod = enterMethod;
  copy.exitMethod = exitMethod;
  copy.tickMethod = tickMethod;
  copy.methodNames = methodNames;
  copy.currentEnterName = currentEnterName;
  copy.currentExitName = currentExitName;
  copy.currentTickName = currentTickName;
}

}  // namespace KelvorCore::Scripts
