#pragma once
// Remote setting keys of the ad policy. Keys without a type in the ad policy's table are named
// here and read by nothing.
#include <string_view>

namespace Game::GenericSystems::MonetizationSystems {

struct MonetizationRemoteKeys {
  static constexpr std::string_view FirstTimeInterAdDelayDuration = "mt_first_time_inter_ad_delay_duration";
  static constexpr std::string_view InterAdTriggerTime = "mt_inter_ad_trigger_time";
  // Seconds the first loading screen waits (float).
  static constexpr std::string_view DelayFirstLoadingDuration = "mt_delay_first_loading_duration";
  static constexpr std::string_view DelayAdsInitDuration = "mt_delay_ads_init_duration";
  // Not the debug switch the game reads: that is RemoteKeys::EnableAdsDebug.
  static constexpr std::string_view EnableAdsDebug = "mt_enable_ads_debug";
  static constexpr std::string_view EnableRateUsTimer = "mt_enable_rate_us_timer";
  static constexpr std::string_view RateUsTriggerTime = "mt_rate_us_trigger_time";
  static constexpr std::string_view EnableInterAdTriggerInstantPlay = "mt_enable_inter_ad_trigger_instant_play";
  static constexpr std::string_view EnableInterAdOnAdTriggerPoint = "mt_enable_inter_ad_on_ad_trigger_point";
  static constexpr std::string_view InterAdTriggerInstantPlayThreshold = "mt_inter_ad_trigger_instant_play_threshold";
  static constexpr std::string_view EnableAdTriggerPoints = "mt_enable_ad_trigger_points";
  // The level flow reads the "v0_" namesakes of these three.
  static constexpr std::string_view EnableInterAdOnNextLevelButtonClicked =
      "mt_enable_inter_ad_on_next_level_button_clicked";
  static constexpr std::string_view EnableInterAdOnLevelCompleted = "mt_enable_inter_ad_on_level_completed";
  static constexpr std::string_view InterAdStartLevelNumber = "mt_start_all_inter_ads_level_number";
};

}  // namespace Game::GenericSystems::MonetizationSystems
