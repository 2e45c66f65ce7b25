#pragma once
// The adapter of an upgrade card: as OfferCardAdReward, reporting the text of the card's upgrade
// (UpgradeCard provides UpgradeText() besides what OfferCardAdReward needs).
#include <string>

#include "game/monetization/OfferCardAdReward.h"

namespace Game::GenericSystems::MonetizationSystems {

template <class UpgradeCard>
class UpgradeCardAdReward final : public CardAdRewardBase<UpgradeCard> {
 public:
  using CardAdRewardBase<UpgradeCard>::CardAdRewardBase;
  std::string GetRewardName() override { return this->_myCard.UpgradeText(); }
};

}  // namespace Game::GenericSystems::MonetizationSystems
