#pragma once
// Names of the offer, upgrade, spin and revive analytics events. The settable names start empty:
// an event sent under an empty name is not sent (PublisherEvents warns), so a game that wants
// those events assigns them a name at start-up.
#include <string>
#include <string_view>

namespace Game::GenericSystems::MonetizationSystems {

struct GenericEventKeys {
  static constexpr std::string_view OnSpecialOfferRewardedClaimed = "rw_special_offer_claimed";
  static constexpr std::string_view OnSpecialOfferUnlockClaimed = "rw_special_offer_unlock_claimed";
  static constexpr std::string_view OnSpecialOfferDirectClaimed = "special_offer_direct_claimed";
  static constexpr std::string_view OnSpecialOfferClaimedWithMoney = "special_offer_claimed_with_money";
  static constexpr std::string_view OnUpgradePurchasedWithMoney = "upgrade_purchased_with_money";
  static constexpr std::string_view OnUpgradePurchasedWithRewarded = "rw_upgrade_purchased";
  static constexpr std::string_view Spin = "rw_spin";
  static constexpr std::string_view Revive = "rw_revive";

  static inline std::string OnUpgradeUnlockRewarded;
  static inline std::string MiniOfferRewardedClaimed;
  static inline std::string MiniOfferRewardedUnlockClaimed;
  static inline std::string MiniOfferDirectClaimed;
  static inline std::string MiniOfferClaimedWithMoney;
  static inline std::string OnUpgradePurchasedDirect;
};

}  // namespace Game::GenericSystems::MonetizationSystems
