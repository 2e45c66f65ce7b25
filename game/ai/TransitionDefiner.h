#pragma once
// One transition row of a state graph: from-state, to-state and condition by index.
#include <cstdint>
#include <string>
#include <vector>

namespace KelvorCore::Scripts {

struct TransitionDefiner {
  std::string name;
  bool isToggle = false;
  int32_t fromState = 0;  // into the graph's states
  int32_t toState = 0;
  int32_t condition = 0;  // into the graph's condition names
  // The current names, for the designer's menus.
  std::vector<std::string> conditions;
  std::vector<std::string> states;
};

}  // namespace KelvorCore::Scripts
