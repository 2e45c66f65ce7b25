#pragma once
// How the simulated ad network's ads look in this game: a full-screen test ad with its format,
// a countdown and a close button that becomes active when the countdown ends, and the banner
// strip at the bottom of the screen while the network shows a banner. Until then a skip button
// closes the ad early, which skips it; closing it after counts as watched. Tapping the ad or the banner is a click. The countdown runs in unscaled time, since
// the game's time stands still behind the ad.
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/AssetRef.h"
#include "engine/data/Registration.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonConnections.h"
#include "engine/ui/Text.h"
#include "game/frame/StringTable.h"
#include "sdk/ads/AdPresenter.h"

namespace Game::GenericSystems::MonetizationSystems {

class TestAdPanel final : public engine::Behaviour, public sdk::AdPresenter {
 public:
  KV_COMPONENT_TYPE(TestAdPanel);

  engine::AssetRef<KelvorCore::Scripts::StringTable> strings;  // "strings/zh.json"
  engine::Ref<engine::GameObject> adPanel;
  engine::Ref<engine::ui::Text> formatText;
  engine::Ref<engine::ui::Text> countdownText;
  engine::Ref<engine::ui::Button> closeButton;
  engine::Ref<engine::ui::Button> skipButton;
  engine::Ref<engine::ui::Button> adBody;  // tapping the ad itself
  engine::Ref<engine::GameObject> bannerStrip;
  engine::Ref<engine::ui::Button> bannerButton;

  void PresentAd(const sdk::AdViewRequest& request) override;
  void DismissAd() override;

  bool IsOpen() const { return _open.has_value(); }
  // Seconds of the countdown left (0 once the ad may be closed as watched).
  float SecondsLeft() const { return _secondsLeft; }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Close(sdk::AdViewEnd end);
  void Refresh();
  std::string Text(std::string_view key) const;

  std::optional<sdk::AdViewRequest> _open;
  float _secondsLeft = 0.0f;
  // The whole seconds the countdown label shows (0 once it reads "done"); -1 before it shows any.
  int _shownSeconds = -1;
  std::shared_ptr<const KelvorCore::Scripts::StringTable> _table;
  engine::ui::ButtonConnections _buttons;
  bool _registered = false;
};

}  // namespace Game::GenericSystems::MonetizationSystems
