#pragma once
#include <cstdint>

#include "engine/data/EnumNames.h"

namespace KelvorCore::GenericSystems {

// The look of the coins a burst shows.
enum class CoinType : uint8_t { StarCoin = 0, BlueDiamond = 1, Dollar = 2, Custom = 3 };
KV_ENUM_NAMES(CoinType, StarCoin, BlueDiamond, Dollar, Custom)

}  // namespace KelvorCore::GenericSystems
