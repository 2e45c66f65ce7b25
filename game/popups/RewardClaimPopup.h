#pragma once
// The game's gift window: it shows its showroom model and hands over `rewardAmount` money, with
// the normal claim button at once, with the rewarded one once the player has watched the ad to
// its end (a failed or skipped ad gives a failure vibration and keeps the window open). Either
// claim closes the window and saves the money.
#include <memory>

#include "engine/ui/Text.h"
#include "game/monetization/IAdReward.h"
#include "game/popups/PopupShowroomBase.h"

namespace KelvorCore::GenericSystems {

class RewardClaimPopup final : public PopupShowroomBase {
 public:
  KV_COMPONENT_TYPE(RewardClaimPopup);

  // An inactive object of the template copied into the showroom when the popup is built.
  engine::Ref<engine::GameObject> showroomModel;
  int32_t rewardAmount = 0;
  // Shows rewardAmount.
  engine::Ref<engine::ui::Text> rewardTextField;

  void BuildPopup() override;
  void OnNormalClaimButtonClicked() override;
  void OnRewardedClaimButtonClicked() override;
  void EarnReward() override;
  void UnlockReward() override { EarnReward(); }

  // The rewarded ad's outcome.
  void OnRewardedFinished();
  void OnRewardedFailed();

 protected:
  void OnDestroy() override;

 private:
  std::unique_ptr<Game::GenericSystems::MonetizationSystems::IAdReward> _adReward;
};

}  // namespace KelvorCore::GenericSystems
