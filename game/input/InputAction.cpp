/*
 * Turns the touches of finger 0 into started, performed and canceled callbacks. Enable subscribes
 * to the input service's down, move and up events; each goes through OnTouch to React, which works
 * out the new value for a binding, and on to Raise, which records phase and start time before
 * calling the handlers. _input doubles as the enabled flag, so it is set only between Enable and
 * Disable. _value is shared by all bindings of an action and holds what the last reacting one
 * stored.
 */
#include "game/input/InputAction.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/input/Touch.h"

namespace KelvorCore::Scripts {

InputAction::InputAction(std::string name, InputActionType type, std::string expectedControlType,
                         bool initialStateCheck)
    : _name(std::move(name)),
      _type(type),
      _expectedControlType(std::move(expectedControlType)),
      _initialStateCheck(initialStateCheck) {}

// Destruction only unsubscribes: unlike Disable it raises no canceled callback, even for an action
// in progress.
InputAction::~InputAction() {
  // Without a running engine its input service, and the subscriptions with it, are gone.
  if (_input != nullptr && engine::Engine::TryInstance() != nullptr) {
    _input->onFingerDown.Unsubscribe(_down);
    _input->onFingerMove.Unsubscribe(_move);
    _input->onFingerUp.Unsubscribe(_up);
  }
}

bool InputAction::ControlFromPath(const std::string& path, Control& control) {
  if (path == "<Touchscreen>/primaryTouch") {
    control = Control::PrimaryTouch;
  } else if (path == "<Touchscreen>/primaryTouch/press") {
    control = Control::PrimaryTouchPress;
  } else if (path == "<Touchscreen>/primaryTouch/position") {
    control = Control::PrimaryTouchPosition;
  } else if (path == "<Touchscreen>/delta") {
    control = Control::TouchscreenDelta;
  } else {
    return false;
  }
  return true;
}

void InputAction::AddBinding(InputBinding binding, Control control, int pressBehavior) {
  _bindings.push_back(std::move(binding));
  _bound.push_back(Bound{control, pressBehavior});
}

void InputAction::Enable() {
  if (enabled()) return;
  engine::InputService& input = engine::Input::service();
  _input = &input;
  _phase = InputActionPhase::Waiting;
  _down = input.onFingerDown.Subscribe([this](const engine::Touch& t) { OnTouch(t, Change::Down); });
  _move = input.onFingerMove.Subscribe([this](const engine::Touch& t) { OnTouch(t, Change::Move); });
  _up = input.onFingerUp.Subscribe([this](const engine::Touch& t) { OnTouch(t, Change::Up); });
  // The finger landed before the subscriptions existed, so its state is read here instead. Started
  // and performed go out once however many bindings there are, and with several the last one that
  // sets _value wins.
  if (_type == InputActionType::Value && _initialStateCheck && input.pointerHeld()) {
    const engine::Touch* touch = input.FindTouch(0);
    for (const Bound& bound : _bound) {
      if (bound.control == Control::PrimaryTouchPress) {
        _value = {1.0f, 0.0f};
      } else if (bound.control != Control::TouchscreenDelta) {
        _value = touch->position;
      }
    }
    const double now = engine::Time::realtimeSinceStartup();
    Raise(InputActionPhase::Started, now);
    Raise(InputActionPhase::Performed, now);
  }
}

void InputAction::Disable() {
  if (!enabled()) return;
  // Cancel before unsubscribing: _input is still set, so a handler that calls ReadVector2 gets the
  // live control state rather than the stored value.
  if (_phase == InputActionPhase::Started || _phase == InputActionPhase::Performed) {
    Raise(InputActionPhase::Canceled, engine::Time::realtimeSinceStartup());
  }
  _input->onFingerDown.Unsubscribe(_down);
  _input->onFingerMove.Unsubscribe(_move);
  _input->onFingerUp.Unsubscribe(_up);
  _input = nullptr;
  _phase = InputActionPhase::Disabled;
}

engine::Vector2 InputAction::ReadVector2() const {
  if (!enabled() || _bound.empty()) return _value;
  const engine::Touch* touch = _input->FindTouch(0);
  switch (_bound.front().control) {
    case Control::PrimaryTouch:
    case Control::PrimaryTouchPosition:
      return _input->pointerPosition();
    case Control::PrimaryTouchPress:
      return {_input->pointerHeld() ? 1.0f : 0.0f, 0.0f};
    case Control::TouchscreenDelta:
      return touch != nullptr ? touch->deltaPosition : engine::Vector2();
  }
  return _value;
}

void InputAction::OnTouch(const engine::Touch& touch, Change change) {
  if (touch.fingerId != 0) return;  // the primary touch only
  // Each binding reacts on its own, so one touch can raise an action's callbacks several times.
  for (const Bound& bound : _bound) React(bound, touch, change);
}

void InputAction::React(const Bound& bound, const engine::Touch& touch, Change change) {
  engine::Vector2 value = _value;
  switch (bound.control) {
    case Control::PrimaryTouch:
      value = touch.position;
      break;
    case Control::PrimaryTouchPress:
      if (change == Change::Move) return;
      value = {change == Change::Down ? 1.0f : 0.0f, 0.0f};
      break;
    case Control::PrimaryTouchPosition:
      // A landing finger always counts, so a second tap on the same pixel performs again; a move
      // or lift that leaves the stored position unchanged is dropped.
      if (change != Change::Down && touch.position == _value) return;
      value = touch.position;
      break;
    case Control::TouchscreenDelta:
      if (change != Change::Move) return;
      value = touch.deltaPosition;
      break;
  }
  _value = value;
  const double time = touch.time;
  switch (_type) {
    case InputActionType::PassThrough:
      Raise(InputActionPhase::Performed, time);
      break;
    case InputActionType::Value:
      // Only Disable cancels a Value action: after its first change the phase stays Performed, so
      // a later lift or press raises performed alone.
      if (_phase == InputActionPhase::Waiting) Raise(InputActionPhase::Started, time);
      Raise(InputActionPhase::Performed, time);
      break;
    case InputActionType::Button: {
      if (change == Change::Move) return;
      const bool inProgress = _phase == InputActionPhase::Started || _phase == InputActionPhase::Performed;
      if (change == Change::Down) {
        // With two bindings the second sees the same press after the first has started the action;
        // this test keeps the callbacks from going out twice. The test for a lift works the same
        // way.
        if (inProgress) return;
        Raise(InputActionPhase::Started, time);
        if (bound.pressBehavior != 1) Raise(InputActionPhase::Performed, time);
      } else {
        if (!inProgress) return;
        if (bound.pressBehavior == 1 || bound.pressBehavior == 2) Raise(InputActionPhase::Performed, time);
        Raise(InputActionPhase::Canceled, time);
      }
      break;
    }
  }
}

void InputAction::Raise(InputActionPhase phase, double time) {
  if (phase == InputActionPhase::Started) {
    _started = true;
    _startTime = time;
  }
  // Taken before a cancel clears _started, so a press at 2.0 s lifted at 2.5 s is canceled with
  // time 2.5 and startTime 2.0. A PassThrough action never starts, so there startTime equals time.
  const double startTime = _started ? _startTime : time;
  if (phase == InputActionPhase::Canceled) _started = false;
  _phase = phase;
  const CallbackContext context{*this, phase, time, startTime, _value};
  switch (phase) {
    case InputActionPhase::Started:
      started.Raise(context);
      break;
    case InputActionPhase::Performed:
      performed.Raise(context);
      break;
    case InputActionPhase::Canceled:
      // Handlers of canceled already see phase() as Waiting, while their context still says
      // Canceled.
      _phase = InputActionPhase::Waiting;
      canceled.Raise(context);
      break;
    default:
      break;
  }
}

}  // namespace KelvorCore::Scripts
