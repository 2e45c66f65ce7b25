#pragma once
// Follows the first finger through the engine's per-finger callbacks and reports it as start,
// perform (move) and end notifications. Ignored: everything while input is disabled, a second
// finger (and the first while a second is down), and touches over the UI. Beside it sits an
// action path driven by the "TouchControls" action maps, which the game does not switch on.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/data/AssetRef.h"
#include "engine/data/Registration.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UIHit.h"
#include "game/frame/EventArgs.h"
#include "game/frame/IInitializable.h"
#include "game/input/InputAction.h"
#include "game/input/InputActionAsset.h"
#include "game/input/TouchControls.h"
#include "game/input/TouchEventArgs.h"

namespace engine {
class InputService;
struct Touch;
}  // namespace engine

namespace KelvorCore::Scripts {

class InputManager : public engine::Behaviour, public IInitializable {
 public:
  KV_COMPONENT_TYPE(InputManager);

  // The action maps the action path reads (content/input/TouchControls.json).
  engine::AssetRef<InputActionAsset> touchControlsAsset;

  // Switches the per-finger path on, once.
  void Initialize() override;
  void InitializeAndSubscribeEnhancedTouchEvents();
  void DisableEnhancedTouch();

  // The action path: loads the "TouchControls" maps (a load failure is logged and leaves the
  // path off), enables them and reports their touch press and touch input actions.
  void InitializeAndSubscribeInputActionEvents();
  void DisableInputAction();
  // The action maps once the action path has been switched on, else nullptr. Transient.
  TouchControls* GetTouchControls() const { return _touchControls.get(); }

  void ListenInputStatus(bool status) { _disableInput = status; }
  bool DisableInput() const { return _disableInput; }
  void SetDisableInput(bool disable) { _disableInput = disable; }

  // The payload of the last notification raised; none before the first.
  const std::optional<TouchEventArgs>& GetTouchEventArgs() const { return _touchEventArgs; }
  void SetTouchEventArgs(std::optional<TouchEventArgs> args) { _touchEventArgs = std::move(args); }

  // Some UI element is under `position` (pixels, origin bottom left).
  bool IsRaycastHittingUIObject(engine::Vector2 position);

  EventHandler<TouchEventArgs> OnStartTouch;
  EventHandler<TouchEventArgs> OnEndTouch;
  EventHandler<TouchEventArgs> OnPerformingTouch;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void FingerDown(const engine::Touch& finger);
  void FingerTouching(const engine::Touch& finger);
  void FingerUp(const engine::Touch& finger);
  // The ignore rules shared by moves and lifts.
  bool IgnoresMoveOrLift(const engine::Touch& finger);
  void StartTouch(const InputAction::CallbackContext& context);
  void PerformedTouch(const InputAction::CallbackContext& context);
  void EndTouch(const InputAction::CallbackContext& context);
  // The position of "Touch"/"TouchPosition" when the action path may report it.
  std::optional<engine::Vector2> ActionPosition();
  void Report(EventHandler<TouchEventArgs>& notification, engine::Vector2 position, float time);

  std::unique_ptr<TouchControls> _touchControls;
  std::optional<TouchEventArgs> _touchEventArgs;
  bool _touchStarted = false;
  bool _disableInput = false;
  bool _isInitialized = false;
  std::vector<engine::ui::UIHit> m_RaycastResults;
  engine::InputService* _fingers = nullptr;  // set while the per-finger path is on
  engine::Subscription _fingerDown, _fingerMove, _fingerUp;
  engine::Subscription _startTouch, _performedTouch, _endTouch;
};

}  // namespace KelvorCore::Scripts
