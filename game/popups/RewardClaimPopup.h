#pragma once
// The game's claim window: it shows its showroom model and hands over what its layout binds,
// `onEarnReward` for the normal claim button, `onUnlockReward` for the rewarded one once the
// player has watched the ad to its end (a failed or skipped ad gives a failure vibration and
// keeps the window open). Either claim closes the window.
#include <memory>

#include "engine/data/SceneEvent.h"
#include "game/monetization/IAdReward.h"
#include "game/popups/PopupShowroomBase.h"

namespace KelvorCore::GenericSystems {

class RewardClaimPopup final : public PopupShowroomBase {
 public:
  KV_COMPONENT_TYPE(RewardClaimPopup);

  // An inactive object of the template copied into the showroom when the popup is built.
  engine::Ref<engine::GameObject> showroomModel;
  engine::SceneEvent<> onEarnReward;
  engine::SceneEvent<> onUnlockReward;

  void BuildPopup() override;
  void OnNormalClaimButtonClicked() override;
  void OnRewardedClaimButtonClicked() override;
  void EarnReward() override { onEarnReward.Invoke(); }
  void UnlockReward() override { onUnlockReward.Invoke(); }

  // The rewarded ad's outcome.
  void OnRewardedFinished();
  void OnRewardedFailed();

 protected:
  void OnDestroy() override;

 private:
  std::unique_ptr<Game::GenericSystems::MonetizationSystems::IAdReward> _adReward;
};

}  // namespace KelvorCore::GenericSystems
