/*
 * Compile-time fallbacks for remote settings, grouped by the struct that holds the matching keys.
 */
#pragma once
// The defaults passed with each remote read, named after their keys.
#include <cstdint>
#include <string_view>

namespace Game::GenericSystems::MonetizationSystems {

struct DefaultValueKeys {
  // RemoteKeys
  static constexpr int32_t StoreReviewShowLevelNumber = 1;
  static constexpr bool EnableInterAdOnNextLevelButtonClicked = true;
  static constexpr bool EnableInterAdOnLevelCompleted = true;
  static constexpr int32_t InterAdStartLevelNumber = 2;
  static constexpr bool EnableComManager = true;
  static constexpr std::string_view OverrideUpgradePriceData = "";
  // Belongs to RemoteKeys::EnableAdsDebug, not to the mt_ key of the same name.
  static constexpr bool EnableAdsDebug = false;
  // MonetizationRemoteKeys (times in seconds)
  static constexpr float InterAdTriggerTime = 30.0f;
  static constexpr float DelayFirstLoadingDuration = 1.0f;
  static constexpr float DelayAdsInitDuration = 1.0f;
  static constexpr bool EnableInterAdTriggerInstantPlay = false;
  static constexpr bool EnableInterAdOnAdTriggerPoint = false;
  // Equals the initial interAdTriggerInstantThreshold in AdsManager, as InterAdTriggerTime equals
  // interAdTriggerThreshold; they are separate literals, so editing one leaves the other.
  static constexpr float InterAdTriggerInstantPlayThreshold = 90.0f;
  static constexpr bool EnableAdTriggerPoints = false;
  // GenericRemoteKeys
  static constexpr bool EnableRewardedButtonForUpgrades = false;
  // The keys of these three start empty, so until a game assigns them the values here decide:
  // price button on, the other two off.
  static constexpr bool EnablePriceButtonForUpgrades = true;
  static constexpr bool EnableNormalButtonForUpgrades = false;
};

}  // namespace Game::GenericSystems::MonetizationSystems
