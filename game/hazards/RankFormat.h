#pragma once
// Rank values as the ladder shows them: the invariant form, no trailing zeros ("0.5", "2", "4.5").
#include <string>

namespace Game::Scripts::InGame::Finish {

std::string FormatRankValue(float value);

}  // namespace Game::Scripts::InGame::Finish
