#pragma once
// The banner area of a canvas. It stays away while ads are disabled and leaves the canvas when
// they are turned off later (AdsManager::OnAdsDisabled).
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"
#include "engine/ui/Canvas.h"

namespace Game::GenericSystems::MonetizationSystems {

class Banner final : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(Banner);

  static constexpr float kReferencePixelsPerUnit = 115.0f;

  engine::Ref<engine::ui::Canvas> canvasScaler;

  // Shows the banner area exactly when ads are not disabled, then stops listening.
  void DisableBanner();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Subscription _onAdsDisabled;
};

}  // namespace Game::GenericSystems::MonetizationSystems
