#pragma once
// Keys of the upgrade cards' button switches. They carry no text, so their reads never reach the
// remote package and always answer the given default; a game that wants them remote assigns a
// key at start-up.
#include <string>

namespace Game::GenericSystems::MonetizationSystems {

struct GenericRemoteKeys {
  static inline std::string EnableRewardedButtonForUpgrades;
  static inline std::string EnablePriceButtonForUpgrades;
  static inline std::string EnableNormalButtonForUpgrades;
};

}  // namespace Game::GenericSystems::MonetizationSystems
