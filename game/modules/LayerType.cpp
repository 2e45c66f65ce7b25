/*
 * Looks up a layer's name in the enum's entry table.
 */
#include "game/modules/LayerType.h"

namespace KelvorCore::GenericSystems {

std::string LayerTypeName(LayerType layer) {
  for (const auto& entry : EnumEntries(LayerType{})) {
    if (entry.value == layer) return std::string(entry.name);
  }
  // A value without an entry becomes its number: 7 gives "7".
  return std::to_string(static_cast<int>(layer));
}

}  // namespace KelvorCore::GenericSystems
