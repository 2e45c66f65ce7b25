#pragma once
#include <string>

#include "game/coins/CoinType.h"

namespace KelvorCore::GenericSystems {

// One coin look: its type and the sprite (a UI sprite name) its images show.
struct CoinProfile {
  CoinType coinType = CoinType::StarCoin;
  std::string coinSprite;
};

}  // namespace KelvorCore::GenericSystems
