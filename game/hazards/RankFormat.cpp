/*
 * Formats with up to seven significant digits, so 10000000 becomes "1e+07".
 */
#include "game/hazards/RankFormat.h"

#include <cstdio>

namespace Game::Scripts::InGame::Finish {

std::string FormatRankValue(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
  return text;
}

}  // namespace Game::Scripts::InGame::Finish
