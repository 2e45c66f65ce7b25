#pragma once
// The root component of every popup template: builds the popup once, opens it with its panel
// animation over a fading background, and closes it (a persistent popup hides and is reused,
// any other is destroyed); closing lets the popup manager open the next queued popup. The
// animations run on unscaled frame time, so a popup opens over a paused game.
#include <functional>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/Registration.h"
#include "engine/math/AnimationCurve.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonConnections.h"
#include "engine/ui/Image.h"
#include "game/popups/PopupType.h"

namespace KelvorCore::Scripts {
class AudioManager;
class ScoreManager;
}  // namespace KelvorCore::Scripts

namespace KelvorCore::GenericSystems {

class PopupBase : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(PopupBase);

  static constexpr std::string_view PopupLayerKey = "PopupItem";
  // The layer index the game gives that name (the runner's layers are 8 and 9).
  static constexpr int PopupLayerIndex = 10;

  bool isPersistent = false;
  float openingDuration = 1.0f;
  float fillBackgroundImageAlphaDuration = 1.0f;
  bool hasCloseButton = false;
  PopupType popupType = PopupType::PopupClaim;
  OpeningType openingType = OpeningType::Scale;
  // Whether the game's time stands still while this popup is open (when the manager pauses at
  // all); off for popups that count down play time, like the cooldown popup.
  bool pausesGame = true;
  engine::Ref<engine::ui::Button> closeButton;
  engine::Ref<engine::ui::Image> backgroundImage;
  engine::Ref<engine::GameObject> midGroundImage;
  engine::AnimationCurve scaleCurveX = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  engine::AnimationCurve scaleCurveY = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  engine::AnimationCurve scaleCurveZ = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  engine::AnimationCurve offsetCurveX = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
  engine::AnimationCurve offsetCurveY = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
  engine::AnimationCurve offsetCurveZ = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);

  bool IsLoading = false;
  bool IsBuilt = false;
  engine::Event<PopupBase&> OnBuilt;
  engine::Event<PopupBase&> OnOpened;
  engine::Event<PopupBase&> OnClosed;

  // The game's audio manager, taken when built; nullptr without one. Transient.
  KelvorCore::Scripts::AudioManager* AudioManager() const;
  // The game's money; nullptr without a game manager. Transient.
  static KelvorCore::Scripts::ScoreManager* Money();

  // Build (once): audio manager, events, buttons, OnBuilt.
  void Build();

  virtual void RegisterEvents();
  virtual void UnregisterEvents();
  virtual void BuildPopup();
  // Opens the popup (ignored while its opening animation runs); OnOpened fires at once.
  virtual void OnPopupOpened();
  virtual engine::Routine OpeningRoutineMain();
  virtual engine::Routine ScaleOpening();
  virtual engine::Routine PositionAndScaleSyncOpening();
  virtual engine::Routine PositionOpening();
  virtual void OnPopupLoadingEnd();
  virtual void SetButtons();
  virtual void OnPopupClosed();
  virtual void OnCloseButtonClicked();

  // The reusable steps of the animations, on unscaled frame time.
  engine::Routine FillImageAlpha(engine::Ref<engine::ui::Image> image, float duration);
  engine::Routine ScaleOpen(engine::Ref<engine::GameObject> target, float duration, bool isReverse);
  engine::Routine PositionOpen(engine::Ref<engine::GameObject> target, float duration);
  engine::Routine DelayOpen(engine::Ref<engine::GameObject> target, float delay);

 protected:
  void OnDestroy() override;
  // Calls `refresh` on every money increase and decrease until StopFollowingMoney (or close).
  void FollowMoney(std::function<void()> refresh);
  void StopFollowingMoney();

 private:
  engine::ui::ButtonConnections _buttons;
  engine::Ref<KelvorCore::Scripts::AudioManager> _audioManager;
  engine::Ref<KelvorCore::Scripts::ScoreManager> _followedMoney;
  engine::Subscription _moneyUp;
  engine::Subscription _moneyDown;
};

}  // namespace KelvorCore::GenericSystems
