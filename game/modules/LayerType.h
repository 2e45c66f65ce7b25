#pragma once
// The interaction layer an actor belongs to. Detectors and actors meet by the member's name
// ("Default", "Player"), not by its number.
#include <string>

#include "engine/data/EnumNames.h"

namespace KelvorCore::GenericSystems {

enum class LayerType { Default = 0, Player = 1 };
KV_ENUM_NAMES(LayerType, Default, Player)

// "Default", "Player".
std::string LayerTypeName(LayerType layer);

}  // namespace KelvorCore::GenericSystems
