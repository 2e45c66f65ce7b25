/*
 * Turns touches into start, performing and end notifications, dropping those that fall on UI and
 * everything while input is disabled. There are two routes: finger events of the input service,
 * subscribed by Initialize, and input actions of the touch controls asset, subscribed by
 * InitializeAndSubscribeInputActionEvents. Both hand a new position to Report, which stores the
 * payload and raises the notification. Disabling the component unsubscribes the finger route; the
 * actions are switched off by DisableInputAction.
 */
#include "game/input/InputManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/ui/UIHitTest.h"

namespace KelvorCore::Scripts {

KV_COMPONENT(InputManager, "InputManager", KV_FIELD(touchControlsAsset))

void InputManager::Initialize() {
  if (_isInitialized) return;
  InitializeAndSubscribeEnhancedTouchEvents();
  _isInitialized = true;
}

void InputManager::InitializeAndSubscribeEnhancedTouchEvents() {
  // _fingers is set exactly while the subscriptions exist. Without this test Initialize followed
  // by OnEnable would subscribe twice and each touch would be reported twice.
  if (_fingers != nullptr) return;
  // The engine's per-finger callbacks are always on, and the window reports the mouse as
  // finger 0, so subscribing is all it takes.
  _fingers = &engine::Input::service();
  _fingerDown = _fingers->onFingerDown.Subscribe([this](const engine::Touch& t) { FingerDown(t); });
  _fingerMove = _fingers->onFingerMove.Subscribe([this](const engine::Touch& t) { FingerTouching(t); });
  _fingerUp = _fingers->onFingerUp.Subscribe([this](const engine::Touch& t) { FingerUp(t); });
}

void InputManager::DisableEnhancedTouch() {
  // OnDisable and OnDestroy both come here, so a second call must do nothing.
  if (_fingers == nullptr) return;
  _fingers->onFingerDown.Unsubscribe(_fingerDown);
  _fingers->onFingerMove.Unsubscribe(_fingerMove);
  _fingers->onFingerUp.Unsubscribe(_fingerUp);
  _fingers = nullptr;
}

// Disabling unsubscribes, so enabling again must subscribe again or touch is lost for good.
void InputManager::OnEnable() {
  // Before Initialize this does nothing, so enabling alone does not start listening.
  if (_isInitialized) InitializeAndSubscribeEnhancedTouchEvents();
}

void InputManager::OnDisable() { DisableEnhancedTouch(); }

void InputManager::OnDestroy() {
  DisableEnhancedTouch();
  _touchControls.reset();
}

bool InputManager::IsRaycastHittingUIObject(engine::Vector2 position) {
  engine::ui::UIHitTest::RaycastAll(position, m_RaycastResults);
  return !m_RaycastResults.empty();
}

void InputManager::Report(EventHandler<TouchEventArgs>& notification, engine::Vector2 position, float time) {
  // Kept in the member because FingerTouching repeats it for a finger at rest.
  _touchEventArgs.emplace(position, time);
  // A copy: a handler may replace the stored payload while the others still read theirs.
  const TouchEventArgs args = *_touchEventArgs;
  notification.Raise(*this, args);
}

void InputManager::FingerDown(const engine::Touch& finger) {
  if (_disableInput) return;
  if (engine::Input::touchCount() > 1 || finger.fingerId != 0) return;
  if (IsRaycastHittingUIObject(finger.position)) return;
  _touchStarted = true;
  Report(OnStartTouch, finger.position, engine::Time::time());
}

// Shared filter for moves and lifts. Unlike FingerDown it also needs _touchStarted, which
// FingerDown sets once a touch is accepted. The UI raycast runs last, only for touches that passed
// the other tests.
bool InputManager::IgnoresMoveOrLift(const engine::Touch& finger) {
  if (_disableInput) return true;
  if (engine::Input::touchCount() > 1 || !_touchStarted || finger.fingerId != 0) return true;
  return IsRaycastHittingUIObject(finger.position);
}

void InputManager::FingerTouching(const engine::Touch& finger) {
  if (IgnoresMoveOrLift(finger)) return;
  // A resting finger repeats the last payload, with its old position and time, instead of getting
  // a new stamp. Without a stored payload it falls through to Report.
  if (finger.phase == engine::TouchPhase::Stationary && _touchEventArgs) {
    const TouchEventArgs args = *_touchEventArgs;
    OnPerformingTouch.Raise(*this, args);
    return;
  }
  Report(OnPerformingTouch, finger.position, engine::Time::time());
}

void InputManager::FingerUp(const engine::Touch& finger) {
  if (IgnoresMoveOrLift(finger)) return;
  Report(OnEndTouch, finger.position, engine::Time::time());
}

void InputManager::InitializeAndSubscribeInputActionEvents() {
  // A failed load leaves _touchControls empty, so a later call tries again; after a success
  // further calls return here.
  if (_touchControls) return;
  engine::DataResult<std::unique_ptr<TouchControls>> loaded = TouchControls::Load(touchControlsAsset);
  if (!loaded) {
    engine::Log::Error("InputManager: the touch controls cannot be used:\n" + loaded.ErrorText(), this);
    return;
  }
  _touchControls = std::move(loaded.value());
  _touchControls->Enable();
  const TouchControls::TouchActions& touch = _touchControls->Touch();
  _startTouch = touch.TouchPress().started.Subscribe([this](const auto& c) { StartTouch(c); });
  _performedTouch = touch.TouchInput().performed.Subscribe([this](const auto& c) { PerformedTouch(c); });
  _endTouch = touch.TouchPress().canceled.Subscribe([this](const auto& c) { EndTouch(c); });
}

void InputManager::DisableInputAction() {
  if (_touchControls) _touchControls->Disable();
}

std::optional<engine::Vector2> InputManager::ActionPosition() {
  if (_disableInput) return std::nullopt;
  // The position is read from TouchPosition, not from the callback's context: a press control
  // carries 1 or 0 there, not pixels. An empty result tells the caller to drop the event.
  const engine::Vector2 position = _touchControls->Touch().TouchPosition().ReadVector2();
  if (IsRaycastHittingUIObject(position)) return std::nullopt;
  return position;
}

void InputManager::StartTouch(const InputAction::CallbackContext& context) {
  const std::optional<engine::Vector2> position = ActionPosition();
  if (!position) return;
  engine::Log::Info("Start Touch", this);
  Report(OnStartTouch, *position, static_cast<float>(context.startTime));
}

void InputManager::PerformedTouch(const InputAction::CallbackContext& context) {
  const std::optional<engine::Vector2> position = ActionPosition();
  if (!position) return;
  engine::Log::Info("Perform Touch", this);
  Report(OnPerformingTouch, *position, static_cast<float>(context.time));
}

void InputManager::EndTouch(const InputAction::CallbackContext& context) {
  const std::optional<engine::Vector2> position = ActionPosition();
  if (!position) return;
  engine::Log::Info("End Touch", this);
  // Uses time, not startTime: for a press at 2.0 s lifted at 2.5 s startTime would still be 2.0.
  Report(OnEndTouch, *position, static_cast<float>(context.time));
}

}  // namespace KelvorCore::Scripts
