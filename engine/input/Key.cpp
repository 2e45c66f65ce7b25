/*
 * Translates between Key values and their text names through a single table, used in both
 * directions.
 */
#include "engine/input/Key.h"

#include <array>

namespace engine {
namespace {
// Indexed by the enum's value, so the order must match Key exactly: Num0 has value 26 and its name
// "0" is at index 26. A missing name would leave an empty entry at the end.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kKeyNames = {
    "A",     "B",     "C",      "D",         "E",          "F",           "G",
    "H",     "I",     "J",      "K",         "L",          "M",           "N",
    "O",     "P",     "Q",      "R",         "S",          "T",           "U",
    "V",     "W",     "X",      "Y",         "Z",          "0",           "1",
    "2",     "3",     "4",      "5",         "6",          "7",           "8",
    "9",     "F1",    "F2",     "F3",        "F4",         "F5",          "F6",
    "F7",    "F8",    "F9",     "F10",       "F11",        "F12",         "Space",
    "Enter", "Escape", "Tab",   "Backspace", "Left",       "Right",       "Up",
    "Down",  "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt"};
}  // namespace

std::string_view KeyName(Key key) {
  const auto index = static_cast<size_t>(key);
  // Key::Count and larger values yield an empty view.
  return index < kKeyNames.size() ? kKeyNames[index] : std::string_view();
}

std::optional<Key> KeyFromName(std::string_view name) {
  for (size_t i = 0; i < kKeyNames.size(); ++i) {
    // Matches exactly, including case: "space" finds nothing.
    if (kKeyNames[i] == name) return static_cast<Key>(i);
  }
  return std::nullopt;
}

}  // namespace engine
