#pragma once
// A transition row of a state graph taken from any state.
#include <cstdint>
#include <string>
#include <vector>

namespace KelvorCore::Scripts {

struct AnyTransitionDefiner {
  std::string name;
  bool isToggle = false;
  int32_t toState = 0;    // into the graph's states
  int32_t condition = 0;  // into the graph's condition names
  // The current names, for the designer's menus.
  std::vector<std::string> conditions;
  std::vector<std::string> states;
};

}  // namespace KelvorCore::Scripts
