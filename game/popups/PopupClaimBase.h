#pragma once
// A window that hands the player something: a normal claim button or, for a rewarded claim, an
// ad claim button, and a skip button that shows up only after the panel is in and a short delay
// (so a hurried tap does not throw the reward away). Skip closes it; what a claim gives is up to
// the popup that derives this one.
#include "engine/ui/Button.h"
#include "engine/ui/ButtonConnections.h"
#include "engine/ui/Image.h"
#include "game/popups/PopupBase.h"

namespace KelvorCore::GenericSystems {

class PopupClaimBase : public PopupBase {
 public:
  KV_COMPONENT_TYPE(PopupClaimBase);

  bool isRewarded = false;
  float delayDuration = 1.0f;
  bool hasSkipButton = true;
  engine::Ref<engine::ui::Button> normalClaimButton;
  engine::Ref<engine::ui::Button> rewardedClaimButton;
  engine::Ref<engine::ui::Button> skipButton;
  // Where the popup's camera shows the showroom model (the stage behind it).
  engine::Ref<engine::ui::Image> popupRenderTexture;

  void RegisterEvents() override;
  void UnregisterEvents() override;
  void SetButtons() override;
  void OnPopupOpened() override;

  virtual void OnNormalClaimButtonClicked() {}
  virtual void OnRewardedClaimButtonClicked() {}
  virtual void OnSkipButtonClicked();
  virtual void EarnReward() {}
  virtual void UnlockReward() {}

 private:
  engine::ui::ButtonConnections _claimButtons;
};

}  // namespace KelvorCore::GenericSystems
