#pragma once
// The game's remote setting keys. Their defaults are in DefaultValueKeys; the shipped values in
// content/remote_config.json.
#include <string_view>

namespace Game::GenericSystems::MonetizationSystems {

struct RemoteKeys {
  static constexpr std::string_view ExampleKey = "v0_example_key";
  // First level whose completion may ask for a store review (int).
  static constexpr std::string_view StoreReviewShowLevelNumber = "v0_rate_us";
  static constexpr std::string_view EnableInterAdOnNextLevelButtonClicked =
      "v0_enable_inter_ad_on_next_level_button_clicked";
  static constexpr std::string_view EnableInterAdOnLevelCompleted = "v0_enable_inter_ad_on_level_completed";
  // First level whose completion may show an interstitial (int).
  static constexpr std::string_view InterAdStartLevelNumber = "v0_start_all_inter_ads_level_number";
  // Whether the play-time reporter reports (bool).
  static constexpr std::string_view EnableComManager = "v0_enable_com_manager";
  // The upgrade price override table (string).
  static constexpr std::string_view OverrideUpgradePriceDataKey = "v0_upgrade_price_data";
  // Whether debug analytics events are sent (bool).
  static constexpr std::string_view EnableAdsDebug = "v0_enable_ads_debug";
};

}  // namespace Game::GenericSystems::MonetizationSystems
