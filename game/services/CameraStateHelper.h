#pragma once
// The camera states gameplay asks for. The value is the index of the state's child camera under
// the state-driven camera; the name is the state that selects it.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/data/EnumNames.h"

namespace KelvorCore::Scripts {

enum class CameraStateHelper : int32_t {
  Preparing = 0,
  Start = 1,
  Game = 2,
  BeforeBonus = 3,
  Bonus = 4,
  Finish = 5,
  Special1 = 6,
  Special2 = 7,
  Special3 = 8,
};
KV_ENUM_NAMES(CameraStateHelper, Preparing, Start, Game, BeforeBonus, Bonus, Finish, Special1, Special2, Special3)

inline constexpr std::array<CameraStateHelper, 9> kCameraStates = {
    CameraStateHelper::Preparing, CameraStateHelper::Start,    CameraStateHelper::Game,
    CameraStateHelper::BeforeBonus, CameraStateHelper::Bonus,  CameraStateHelper::Finish,
    CameraStateHelper::Special1,  CameraStateHelper::Special2, CameraStateHelper::Special3,
};

// "Preparing", "Start", ...
constexpr std::string_view CameraStateName(CameraStateHelper state) {
  constexpr std::array<std::string_view, 9> names = {"Preparing", "Start",    "Game",     "BeforeBonus", "Bonus",
                                                     "Finish",    "Special1", "Special2", "Special3"};
  const auto index = static_cast<size_t>(state);
  return index < names.size() ? names[index] : std::string_view();
}

}  // namespace KelvorCore::Scripts
