#pragma once
// Keyboard keys the game reads (debug keys, the simulated second finger). Window backends map
// their own key codes onto these.
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class Key : uint8_t {
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Space, Enter, Escape, Tab, Backspace,
  Left, Right, Up, Down,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  Count  // not a key: the number of keys
};

// "A".."Z", "0".."9", "F1".."F12", "Space", "Enter", "Escape", "Tab", "Backspace", "Left",
// "Right", "Up", "Down", "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt",
// "RightAlt".
std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace engine
