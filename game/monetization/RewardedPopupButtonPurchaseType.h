#pragma once
#include <cstdint>

#include "engine/data/EnumNames.h"

namespace Game::GenericSystems::MonetizationSystems {

// How a popup card is bought with ads: one ad, a number of ads that unlock it, or not at all.
enum class RewardedPopupButtonPurchaseType : uint8_t { Single = 0, Multiple = 1, None = 2 };
KV_ENUM_NAMES(RewardedPopupButtonPurchaseType, Single, Multiple, None)

}  // namespace Game::GenericSystems::MonetizationSystems
