#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/input/InputAction.h"

namespace KelvorCore::Scripts {

// A named group of input actions, enabled and disabled together. Owns its actions.
class InputActionMap {
 public:
  explicit InputActionMap(std::string name) : _name(std::move(name)) {}

  const std::string& name() const { return _name; }
  // Adds an action (names are unique within a map). Transient reference.
  InputAction& AddAction(std::unique_ptr<InputAction> action);
  // The action of that name, or nullptr. Transient.
  InputAction* FindAction(std::string_view name) const;
  const std::vector<std::unique_ptr<InputAction>>& actions() const { return _actions; }

  void Enable();
  void Disable();
  // Every action is enabled.
  bool enabled() const;

 private:
  std::string _name;
  std::vector<std::unique_ptr<InputAction>> _actions;
};

}  // namespace KelvorCore::Scripts
