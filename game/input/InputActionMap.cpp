/*
 * Keeps actions in the order they were added and passes lookup, Enable and Disable through that
 * list.
 */
#include "game/input/InputActionMap.h"

#include <algorithm>

namespace KelvorCore::Scripts {

InputAction& InputActionMap::AddAction(std::unique_ptr<InputAction> action) {
  _actions.push_back(std::move(action));
  return *_actions.back();
}

InputAction* InputActionMap::FindAction(std::string_view name) const {
  for (const auto& action : _actions) {
    if (action->name() == name) return action.get();
  }
  return nullptr;
}

void InputActionMap::Enable() {
  for (const auto& action : _actions) action->Enable();
}

void InputActionMap::Disable() {
  for (const auto& action : _actions) action->Disable();
}

bool InputActionMap::enabled() const {
  // all_of is true for an empty range, so the emptiness test makes a map without actions count as
  // not enabled.
  return !_actions.empty() && std::all_of(_actions.begin(), _actions.end(), [](const auto& a) { return a->enabled(); });
}

}  // namespace KelvorCore::Scripts
