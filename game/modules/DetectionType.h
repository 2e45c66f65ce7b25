#pragma once
// What an interaction detector is; passed to every actor it notifies.
#include "engine/data/EnumNames.h"

namespace KelvorCore::GenericSystems {

enum class DetectionType { Coin = 0, Obstacle = 1 };
KV_ENUM_NAMES(DetectionType, Coin, Obstacle)

}  // namespace KelvorCore::GenericSystems
