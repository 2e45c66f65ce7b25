#pragma once
// A remote read chosen by the type of a value: strings, floats, 32-bit and 64-bit integers go to
// PublisherExtension's getter of that type; any other type (bool included) answers T{} without
// asking. `value` serves only for its type.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "game/monetization/PublisherExtension.h"

namespace Game::GenericSystems::MonetizationSystems {

struct Remote {
  template <class T>
  static T GetRemoteValue(const T& /*value*/, std::string_view keyName, const T& defaultValue) {
    if constexpr (std::is_same_v<T, std::string>) {
      return PublisherExtension::GetRemoteString(keyName, defaultValue);
    } else if constexpr (std::is_same_v<T, float>) {
      return PublisherExtension::GetRemoteFloat(keyName, defaultValue);
    } else if constexpr (std::is_same_v<T, int32_t>) {
      return PublisherExtension::GetRemoteInt(keyName, defaultValue);
    } else if constexpr (std::is_same_v<T, int64_t>) {
      return PublisherExtension::GetRemoteLong(keyName, defaultValue);
    } else {
      return T{};
    }
  }
};

}  // namespace Game::GenericSystems::MonetizationSystems
