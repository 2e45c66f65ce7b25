#pragma once
// A named input action of an action map (InputActionMap), bound to controls of the touch screen
// and raising started, performed and canceled callbacks as its controls change. The controls are
// the primary touch (finger 0):
//   "<Touchscreen>/primaryTouch"           the touch itself: changes at every down, move and lift
//   "<Touchscreen>/primaryTouch/press"     a button: 1 while the finger is down
//   "<Touchscreen>/primaryTouch/position"  pixels, origin bottom left
//   "<Touchscreen>/delta"                  pixels moved since the previous frame
// How an action reacts depends on its type:
//   PassThrough  performed at every change of a bound control; never started.
//   Button       started and performed when pressed, canceled when released. With the
//                interaction "Press(behavior=N)": N = 0 the same; N = 1 started when pressed,
//                performed and canceled when released; N = 2 started and performed when
//                pressed, performed and canceled when released.
//   Value        started and performed at the first change, performed at every later change;
//                with the initial state check it starts at once when enabled while the finger is
//                already down.
// Every enabled action is canceled when it is disabled. Callbacks run in the frame's input stage,
// on the main thread.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Vector2.h"

namespace engine {
class InputService;
struct Touch;
}  // namespace engine

namespace KelvorCore::Scripts {

enum class InputActionType : uint8_t { Value, Button, PassThrough };
enum class InputActionPhase : uint8_t { Disabled, Waiting, Started, Performed, Canceled };

struct InputBinding {
  std::string path;
  std::string interactions;  // "" or "Press(behavior=N)"
  std::string groups;
  std::string processors;
};

class InputAction {
 public:
  enum class Control : uint8_t { PrimaryTouch, PrimaryTouchPress, PrimaryTouchPosition, TouchscreenDelta };

  // What a callback receives. Transient: do not keep it past the callback.
  struct CallbackContext {
    const InputAction& action;
    InputActionPhase phase;
    double time;       // unscaled engine seconds of the control change
    double startTime;  // when the action started (its time when it never started)
    // The control's value: a position or delta in pixels, or (press, 0) for the button.
    engine::Vector2 value;
    engine::Vector2 ReadVector2() const { return value; }
    float ReadFloat() const { return value.x; }
  };

  InputAction(std::string name, InputActionType type, std::string expectedControlType, bool initialStateCheck);
  ~InputAction();
  InputAction(const InputAction&) = delete;
  InputAction& operator=(const InputAction&) = delete;

  // Adds a binding to one of the controls above (resolved by the map that reads the data).
  void AddBinding(InputBinding binding, Control control, int pressBehavior);

  const std::string& name() const { return _name; }
  InputActionType type() const { return _type; }
  const std::string& expectedControlType() const { return _expectedControlType; }
  bool initialStateCheck() const { return _initialStateCheck; }
  const std::vector<InputBinding>& bindings() const { return _bindings; }

  // Listens to the running engine's touches from now on. Needs a running engine.
  void Enable();
  // Stops listening; an action in progress is canceled first.
  void Disable();
  bool enabled() const { return _input != nullptr; }
  InputActionPhase phase() const { return _phase; }
  // The current value of its first bound control while enabled (the touch screen's state this
  // frame, even before this action has seen the frame's changes), else the last value it saw.
  engine::Vector2 ReadVector2() const;

  engine::Event<const CallbackContext&> started;
  engine::Event<const CallbackContext&> performed;
  engine::Event<const CallbackContext&> canceled;

  // "<Touchscreen>/primaryTouch/press" -> Control::PrimaryTouchPress; false for other paths.
  static bool ControlFromPath(const std::string& path, Control& control);

 private:
  enum class Change : uint8_t { Down, Move, Up };
  struct Bound {
    Control control;
    int pressBehavior;  // -1 without a press interaction
  };

  void OnTouch(const engine::Touch& touch, Change change);
  void React(const Bound& bound, const engine::Touch& touch, Change change);
  void Raise(InputActionPhase phase, double time);

  std::string _name;
  InputActionType _type;
  std::string _expectedControlType;
  bool _initialStateCheck;
  std::vector<InputBinding> _bindings;
  std::vector<Bound> _bound;
  engine::InputService* _input = nullptr;
  engine::Subscription _down, _move, _up;
  InputActionPhase _phase = InputActionPhase::Disabled;
  engine::Vector2 _value;
  bool _started = false;
  double _startTime = 0.0;
};

}  // namespace KelvorCore::Scripts
