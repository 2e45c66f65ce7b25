#pragma once
// Animator: plays an AnimatorController on a game object. It keeps the parameters the game sets
// (triggers, bools, floats, ints), follows the controller's transitions, tracks the current
// state and its time per layer, and raises the states' animation events when their time is
// reached. It advances in Update by Time::deltaTime() * speed() * the state's speed, so a
// disabled animator (or an inactive object) holds its pose and raises no events.
//
// Parameters are readable for tests and other systems; a name the controller does not declare
// is still recorded (with a warning the first time), so an animator without a controller is a
// plain parameter record.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace engine {

class Animator : public Behaviour {
 public:
  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller);

  // Shared, immutable controller. Setting one resets the parameters to its defaults and every
  // layer to its default state at time 0.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return _controller.get(); }

  // Playback speed multiplier (1 is normal, 0 holds the pose).
  float speed() const { return _speed; }
  void SetSpeed(float speed) { _speed = speed; }

  // The id parameters are looked up by (32-bit FNV-1a of the name); stable across runs.
  static int StringToHash(std::string_view name);

  // A trigger stays set until a transition consumes it or it is reset.
  void SetTrigger(std::string_view name);
  void SetTrigger(int id);
  void ResetTrigger(std::string_view name);
  void ResetTrigger(int id);
  // Whether the trigger is set and not yet consumed.
  bool GetTrigger(std::string_view name) const;
  // How many times SetTrigger was called for the name (a record for tests and tools).
  int TriggerCount(std::string_view name) const;

  void SetBool(std::string_view name, bool value);
  void SetBool(int id, bool value);
  bool GetBool(std::string_view name) const;
  bool GetBool(int id) const;
  void SetFloat(std::string_view name, float value);
  void SetFloat(int id, float value);
  float GetFloat(std::string_view name) const;
  float GetFloat(int id) const;
  void SetInteger(std::string_view name, int value);
  void SetInteger(int id, int value);
  int GetInteger(std::string_view name) const;
  int GetInteger(int id) const;
  bool HasParameter(std::string_view name) const;

  // Switches `layer` to `stateName` at once, at `normalizedTime` (0 = its start). An unknown
  // state or layer is logged and ignored.
  void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);
  // Switches `layer` to `stateName` from its start, blending from the current state over
  // `durationSeconds` (0 switches at once). The new state is current from this call on.
  void CrossFade(std::string_view stateName, float durationSeconds, int layer = 0);

  int layerCount() const { return static_cast<int>(_layers.size()); }
  // Empty when the layer has no state (no controller, or an unknown layer).
  const std::string& currentStateName(int layer = 0) const;
  // Time in the current state over its length: 0.5 is half way, 1.25 a quarter into the second
  // loop of a looping state; a non-looping state stops at 1.
  float normalizedTime(int layer = 0) const;
  // Seconds into the current state (within the current loop for a looping state).
  float stateTime(int layer = 0) const;
  // A cross-fade in progress: the state it blends from and how far it has come (0..1).
  bool IsInTransition(int layer = 0) const;
  const std::string& previousStateName(int layer = 0) const;
  float transitionProgress(int layer = 0) const;

  // Raised with the event's name when a state's time reaches it, once per loop.
  Event<const std::string&> animationEvent;

 protected:
  void Update() override;

 private:
  struct Parameter {
    int id;
    std::string name;
    AnimatorParameterType type;
    float value;  // bools and triggers are 0 or 1, ints are whole numbers
    int triggerCount;
  };
  struct LayerState {
    int state = -1;
    float time = 0.0f;      // seconds into the state, loops included
    float eventTime = -1.0f;  // events up to this time (within the loop) have been raised
    int previous = -1;
    float fadeDuration = 0.0f;
    float fadeElapsed = 0.0f;
    uint32_t entry = 0;  // which entry into a state this is, so event delivery notices a switch
  };

  Parameter* Find(int id);
  const Parameter* Find(int id) const;
  // The parameter, created on first use when the controller does not declare it.
  Parameter& Touch(int id, std::string_view name, AnimatorParameterType type);
  void Set(int id, std::string_view name, AnimatorParameterType type, float value);
  float Get(int id) const;
  const AnimatorLayer* LayerData(int layer) const;
  const AnimatorStateData* StateData(int layer, int state) const;
  int FindState(int layer, std::string_view name) const;
  void Enter(int layer, int state, float time, float fadeSeconds);
  bool EvaluateTransitions(int layer);
  bool ConditionsHold(const AnimatorTransition& transition) const;
  // Advances a layer by `dt` seconds of state time, raising events. False if destroyed meanwhile.
  bool Advance(int layer, float dt);

  std::shared_ptr<const AnimatorController> _controller;
  float _speed = 1.0f;
  std::vector<Parameter> _parameters;
  std::vector<LayerState> _layers;
  uint32_t _entries = 0;
};

}  // namespace engine
