#pragma once
// The tokens the attribution service assigned to this game's "reached level N" events.
#include <string_view>

namespace Game::GenericSystems::MonetizationSystems {

struct AttributionKeys {
  static constexpr std::string_view AttributionLevel10 = "kv10lv";
  static constexpr std::string_view AttributionLevel20 = "kv20lv";
  static constexpr std::string_view AttributionLevel30 = "kv30lv";
  static constexpr std::string_view AttributionLevel40 = "kv40lv";
  static constexpr std::string_view AttributionLevel50 = "kv50lv";
};

}  // namespace Game::GenericSystems::MonetizationSystems
