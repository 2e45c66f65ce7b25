/*
 * Shows one of two claim buttons and an optional skip button, and routes their clicks to virtual
 * handlers. The three connections sit in one ButtonConnections object, so UnregisterEvents drops
 * them together. Each override calls the PopupBase step before adding its own part.
 */
#include "game/popups/PopupClaimBase.h"

#include "engine/data/ComponentRegistry.h"

namespace KelvorCore::GenericSystems {

KV_COMPONENT(PopupClaimBase, "PopupClaimBase", KV_BASE(PopupBase), KV_FIELD(isRewarded), KV_FIELD(delayDuration),
             KV_FIELD(hasSkipButton), KV_FIELD(normalClaimButton), KV_FIELD(rewardedClaimButton), KV_FIELD(skipButton),
             KV_FIELD(popupRenderTexture), KV_METHOD(OnSkipButtonClicked))

void PopupClaimBase::RegisterEvents() {
  PopupBase::RegisterEvents();
  _claimButtons.Connect(normalClaimButton, [this] { OnNormalClaimButtonClicked(); });
  _claimButtons.Connect(rewardedClaimButton, [this] { OnRewardedClaimButtonClicked(); });
  _claimButtons.Connect(skipButton, [this] { OnSkipButtonClicked(); });
}

void PopupClaimBase::UnregisterEvents() {
  PopupBase::UnregisterEvents();
  _claimButtons.Clear();
}

void PopupClaimBase::SetButtons() {
  PopupBase::SetButtons();
  if (auto* skip = skipButton.get()) skip->gameObject().SetActive(hasSkipButton);
  if (auto* rewarded = rewardedClaimButton.get()) rewarded->gameObject().SetActive(isRewarded);
  if (auto* normal = normalClaimButton.get()) normal->gameObject().SetActive(!isRewarded);
}

void PopupClaimBase::OnPopupOpened() {
  // Read before the base call, which may change it; a popup opened while loading starts no skip
  // delay.
  const bool wasLoading = IsLoading;
  PopupBase::OnPopupOpened();
  if (wasLoading || !hasSkipButton || !skipButton) return;
  // The wait covers the opening animation too: openingDuration 0.5 and delayDuration 1.0 make 1.5.
  StartCoroutine(DelayOpen(engine::Ref<engine::GameObject>(&skipButton->gameObject()), openingDuration + delayDuration));
}

void PopupClaimBase::OnSkipButtonClicked() { OnPopupClosed(); }

}  // namespace KelvorCore::GenericSystems
