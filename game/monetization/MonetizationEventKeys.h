#pragma once
// Names of the ad-related analytics events.
#include <string_view>

namespace Game::GenericSystems::MonetizationSystems {

struct MonetizationEventKeys {
  static constexpr std::string_view PendraAdsInit = "pendra_ads_init";
  static constexpr std::string_view BannerAdStatus = "banner_ad_status";
  static constexpr std::string_view InterAdStatus = "inter_ad_status";
  static constexpr std::string_view InterAdImpression = "inter_ad_impression";
  static constexpr std::string_view RewardedAdStatus = "rewarded_ad_status";
  static constexpr std::string_view InterTimerDebug = "inter_timer";
  // Named for the ground purchases of an earlier game; nothing here sends it.
  static constexpr std::string_view OnRewardedGroundPurchased = "rw_ground_purchase";
  static constexpr std::string_view RateUs = "rate_us";
};

}  // namespace Game::GenericSystems::MonetizationSystems
