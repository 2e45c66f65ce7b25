/*
 * Runs a controller's state machine layer by layer and delivers the timed events of its states.
 * SetController builds the parameter and layer tables from the shared controller data, and game
 * code then writes parameters, stored as floats and looked up by hashed name. Update takes the
 * layers in order: it fires at most one transition, advances the state's time while raising
 * events, then moves the cross-fade on. Play, CrossFade and transitions all switch states through
 * Enter, which stamps the layer with a new entry number. Advance compares that number after each
 * event, because a handler may switch the state, replace the controller or destroy the animator.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// The name getters return references, so the empty result needs an object that outlives the call.
const std::string kEmpty;

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
  SetController(std::move(controller));
}

int Animator::StringToHash(std::string_view name) {
  uint32_t hash = 2166136261u;
  for (const char c : name) {
    // The cast keeps a char above 127 from being sign-extended where char is signed, which would
    // give another hash. XOR before multiply is what makes this FNV-1a, and the unsigned multiply
    // wraps by design.
    hash ^= static_cast<uint8_t>(c);
    hash *= 16777619u;
  }
  // Ids may be negative, so no sign check can tell a valid id from an invalid one.
  return static_cast<int>(hash);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  _controller = std::move(controller);
  // Parameters recorded by Touch and all trigger counts go too. _entries is not reset, so a
  // handler that replaces the controller still leaves Advance with an entry number that no longer
  // matches.
  _parameters.clear();
  _layers.clear();
  if (!_controller) return;
  for (const AnimatorParameter& p : _controller->parameters) {
    float value = 0.0f;
    switch (p.type) {
      case AnimatorParameterType::Float: value = p.defaultFloat; break;
      case AnimatorParameterType::Int: value = static_cast<float>(p.defaultInt); break;
      case AnimatorParameterType::Bool: value = p.defaultBool ? 1.0f : 0.0f; break;
      case AnimatorParameterType::Trigger: break;
    }
    _parameters.push_back({StringToHash(p.name), p.name, p.type, value, 0});
  }
  // Must come before the loop: FindState goes through LayerData, which checks the index against
  // layerCount().
  _layers.resize(_controller->layers.size());
  for (int layer = 0; layer < layerCount(); ++layer) {
    const AnimatorLayer& data = _controller->layers[static_cast<size_t>(layer)];
    int state = data.defaultState.empty() ? 0 : FindState(layer, data.defaultState);
    if (state < 0) {
      Log::Warning("Animator: default state '" + data.defaultState + "' not found", this);
      state = 0;
    }
    // A layer without states keeps state -1, for which StateData returns null, and Update passes
    // over it.
    if (!data.states.empty()) Enter(layer, state, 0.0f, 0.0f);
  }
}

// --- parameters ---

Animator::Parameter* Animator::Find(int id) {
  // With duplicate ids the first entry wins.
  for (Parameter& p : _parameters) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

const Animator::Parameter* Animator::Find(int id) const {
  return const_cast<Animator*>(this)->Find(id);
}

// Finds or creates the entry. The type counts only on creation; an existing parameter keeps its
// own. Since the missing name is recorded here, the warning comes once per controller, and not at
// all without one. The reference is good only until the next push_back into _parameters.
Animator::Parameter& Animator::Touch(int id, std::string_view name, AnimatorParameterType type) {
  if (Parameter* p = Find(id)) return *p;
  // An id cannot be turned back into its name, so a parameter first set by id is labelled with the
  // number, as in "#42".
  std::string label = name.empty() ? "#" + std::to_string(id) : std::string(name);
  if (_controller) Log::Warning("Animator: parameter '" + label + "' does not exist", this);
  _parameters.push_back({id, std::move(label), type, 0.0f, 0});
  return _parameters.back();
}

void Animator::Set(int id, std::string_view name, AnimatorParameterType type, float value) {
  Touch(id, name, type).value = value;
}

float Animator::Get(int id) const {
  const Parameter* p = Find(id);
  return p != nullptr ? p->value : 0.0f;
}

void Animator::SetTrigger(std::string_view name) {
  Parameter& p = Touch(StringToHash(name), name, AnimatorParameterType::Trigger);
  p.value = 1.0f;
  // Counts calls, not changes: setting a trigger that is still set adds one, and neither a reset
  // nor a transition lowers it.
  ++p.triggerCount;
}
void Animator::SetTrigger(int id) {
  Parameter& p = Touch(id, {}, AnimatorParameterType::Trigger);
  p.value = 1.0f;
  ++p.triggerCount;
}
void Animator::ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
void Animator::ResetTrigger(int id) {
  // Unlike the setters, this does not record an unknown parameter.
  if (Parameter* p = Find(id)) p->value = 0.0f;
}
bool Animator::GetTrigger(std::string_view name) const { return Get(StringToHash(name)) != 0.0f; }
int Animator::TriggerCount(std::string_view name) const {
  const Parameter* p = Find(StringToHash(name));
  return p != nullptr ? p->triggerCount : 0;
}

void Animator::SetBool(std::string_view name, bool value) {
  Set(StringToHash(name), name, AnimatorParameterType::Bool, value ? 1.0f : 0.0f);
}
void Animator::SetBool(int id, bool value) {
  Set(id, {}, AnimatorParameterType::Bool, value ? 1.0f : 0.0f);
}
bool Animator::GetBool(std::string_view name) const { return Get(StringToHash(name)) != 0.0f; }
bool Animator::GetBool(int id) const { return Get(id) != 0.0f; }

void Animator::SetFloat(std::string_view name, float value) {
  Set(StringToHash(name), name, AnimatorParameterType::Float, value);
}
void Animator::SetFloat(int id, float value) { Set(id, {}, AnimatorParameterType::Float, value); }
float Animator::GetFloat(std::string_view name) const { return Get(StringToHash(name)); }
float Animator::GetFloat(int id) const { return Get(id); }

void Animator::SetInteger(std::string_view name, int value) {
  Set(StringToHash(name), name, AnimatorParameterType::Int, static_cast<float>(value));
}
void Animator::SetInteger(int id, int value) {
  Set(id, {}, AnimatorParameterType::Int, static_cast<float>(value));
}
int Animator::GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
// Ints are stored as floats, which hold whole numbers exactly up to 16777216 either way. Rounding
// also applies to a float parameter read as an int: 2.6 gives 3.
int Animator::GetInteger(int id) const { return static_cast<int>(std::lround(Get(id))); }

bool Animator::HasParameter(std::string_view name) const {
  return Find(StringToHash(name)) != nullptr;
}

// --- states ---

const AnimatorLayer* Animator::LayerData(int layer) const {
  // _layers is sized from the controller's layers, so one bounds check covers both vectors.
  if (!_controller || layer < 0 || layer >= layerCount()) return nullptr;
  return &_controller->layers[static_cast<size_t>(layer)];
}

const AnimatorStateData* Animator::StateData(int layer, int state) const {
  const AnimatorLayer* data = LayerData(layer);
  if (data == nullptr || state < 0 || state >= static_cast<int>(data->states.size())) return nullptr;
  return &data->states[static_cast<size_t>(state)];
}

int Animator::FindState(int layer, std::string_view name) const {
  const AnimatorLayer* data = LayerData(layer);
  if (data == nullptr) return -1;
  for (size_t i = 0; i < data->states.size(); ++i) {
    if (data->states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// Restarts the layer's clock, fade and event window in the given state. The caller must pass a
// valid layer, as it is not checked here. Entering the state already playing restarts it.
void Animator::Enter(int layer, int state, float time, float fadeSeconds) {
  LayerState& ls = _layers[static_cast<size_t>(layer)];
  // Must read ls.state before it is overwritten below. A cross-fade begun during another blends
  // from the state that was fading in and drops the older one.
  ls.previous = fadeSeconds > 0.0f ? ls.state : -1;
  ls.fadeDuration = fadeSeconds > 0.0f ? fadeSeconds : 0.0f;
  ls.fadeElapsed = 0.0f;
  ls.state = state;
  ls.time = time;
  ls.eventTime = -1.0f;
  if (time > 0.0f) {
    // Starting part-way in skips the events before the start.
    const AnimatorStateData* s = StateData(layer, state);
    // eventTime is local to a loop while time is not: entering a 2 s loop at 5 s sets eventTime to
    // 1, so the next event raised is one after 1 s. The -1 set above lets an event at 0 fire on a
    // normal start.
    ls.eventTime = (s != nullptr && s->loop && s->length > 0.0f) ? std::fmod(time, s->length) : time;
  }
  // A new number even when the same state is re-entered, so Advance notices a restart as well as a
  // switch.
  ls.entry = ++_entries;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  const int state = FindState(layer, stateName);
  if (state < 0) {
    Log::Warning("Animator: state '" + std::string(stateName) + "' not found on layer " +
                     std::to_string(layer), this);
    return;
  }
  const float length = StateData(layer, state)->length;
  // Turns the fraction into seconds: 0.5 of a 3 s state starts at 1.5 s. Negative values start at
  // 0.
  Enter(layer, state, std::max(normalizedTime, 0.0f) * std::max(length, 0.0f), 0.0f);
}

void Animator::CrossFade(std::string_view stateName, float durationSeconds, int layer) {
  const int state = FindState(layer, stateName);
  if (state < 0) {
    Log::Warning("Animator: state '" + std::string(stateName) + "' not found on layer " +
                     std::to_string(layer), this);
    return;
  }
  Enter(layer, state, 0.0f, durationSeconds);
}

const std::string& Animator::currentStateName(int layer) const {
  if (layer < 0 || layer >= layerCount()) return kEmpty;
  const AnimatorStateData* s = StateData(layer, _layers[static_cast<size_t>(layer)].state);
  return s != nullptr ? s->name : kEmpty;
}

float Animator::normalizedTime(int layer) const {
  if (layer < 0 || layer >= layerCount()) return 0.0f;
  const LayerState& ls = _layers[static_cast<size_t>(layer)];
  const AnimatorStateData* s = StateData(layer, ls.state);
  if (s == nullptr) return 0.0f;
  // A state without length counts as finished, so an exit time of up to 1 is met at once.
  return s->length > 0.0f ? ls.time / s->length : 1.0f;
}

float Animator::stateTime(int layer) const {
  if (layer < 0 || layer >= layerCount()) return 0.0f;
  const LayerState& ls = _layers[static_cast<size_t>(layer)];
  const AnimatorStateData* s = StateData(layer, ls.state);
  if (s == nullptr) return 0.0f;
  return s->loop && s->length > 0.0f ? std::fmod(ls.time, s->length) : ls.time;
}

bool Animator::IsInTransition(int layer) const {
  if (layer < 0 || layer >= layerCount()) return false;
  const LayerState& ls = _layers[static_cast<size_t>(layer)];
  // Holds only while fadeElapsed is below fadeDuration, so the duration is above 0 and
  // transitionProgress can divide by it.
  return ls.previous >= 0 && ls.fadeElapsed < ls.fadeDuration;
}

const std::string& Animator::previousStateName(int layer) const {
  if (!IsInTransition(layer)) return kEmpty;
  const AnimatorStateData* s = StateData(layer, _layers[static_cast<size_t>(layer)].previous);
  return s != nullptr ? s->name : kEmpty;
}

float Animator::transitionProgress(int layer) const {
  if (!IsInTransition(layer)) return 1.0f;
  const LayerState& ls = _layers[static_cast<size_t>(layer)];
  return ls.fadeElapsed / ls.fadeDuration;
}

// --- playback ---

bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
  for (const AnimatorCondition& c : transition.conditions) {
    const float value = Get(StringToHash(c.parameter));
    bool holds = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: holds = value != 0.0f; break;
      case AnimatorConditionMode::IfNot: holds = value == 0.0f; break;
      case AnimatorConditionMode::Greater: holds = value > c.threshold; break;
      case AnimatorConditionMode::Less: holds = value < c.threshold; break;
      case AnimatorConditionMode::Equals: holds = value == c.threshold; break;
      case AnimatorConditionMode::NotEqual: holds = value != c.threshold; break;
    }
    if (!holds) return false;
  }
  return true;
}

// Fires the first transition in list order whose source, target, exit time and conditions all fit,
// and reports whether one fired. Order is therefore priority.
bool Animator::EvaluateTransitions(int layer) {
  const AnimatorLayer* data = LayerData(layer);
  if (data == nullptr) return false;
  const int current = _layers[static_cast<size_t>(layer)].state;
  for (const AnimatorTransition& transition : data->transitions) {
    const bool fromAny = transition.from.empty();
    if (!fromAny && transition.from != currentStateName(layer)) continue;
    const int target = FindState(layer, transition.to);
    if (target < 0) continue;
    // Without this, an any-state transition whose conditions stay true would restart its own
    // target on every update. A transition that names its source is not held back here.
    if (fromAny && target == current && !transition.canTransitionToSelf) continue;
    // normalizedTime counts whole loops, so 0.75 on a 2 s state waits until 1.5 s, and 1.5 waits
    // until the middle of the second loop. Once passed, it stays met until the state is entered
    // anew.
    if (transition.exitTime && normalizedTime(layer) < *transition.exitTime) continue;
    if (!ConditionsHold(transition)) continue;
    // Only the triggers this transition tests are cleared, and only once it is sure to fire.
    // Parameters are shared by all layers, so a trigger used up here is no longer set for the
    // layers after it.
    for (const AnimatorCondition& c : transition.conditions) {
      Parameter* p = Find(StringToHash(c.parameter));
      if (p != nullptr && p->type == AnimatorParameterType::Trigger) p->value = 0.0f;
    }
    Enter(layer, target, 0.0f, transition.duration);
    return true;
  }
  return false;
}

bool Animator::Advance(int layer, float dt) {
  const Ref<Animator> self(this);
  LayerState& ls = _layers[static_cast<size_t>(layer)];
  const AnimatorStateData* s = StateData(layer, ls.state);
  if (s == nullptr) return true;
  const float length = std::max(s->length, 0.0f);
  const float from = ls.time;
  // A negative step counts as 0, so time never runs backwards. A state that does not loop stops at
  // its length; later steps then have an empty event window and raise nothing again.
  const float to = s->loop ? from + std::max(dt, 0.0f) : std::min(from + std::max(dt, 0.0f), length);
  ls.time = to;
  // Events fall in (eventTime, local end] of each loop the step touches; a loop that starts
  // anew opens at -1 so an event at 0 is raised too.
  const bool loops = s->loop && length > 0.0f;
  const int firstLoop = loops ? static_cast<int>(std::floor(from / length)) : 0;
  const int lastLoop = loops ? static_cast<int>(std::floor(to / length)) : 0;
  const uint32_t entry = ls.entry;
  // A step much longer than the loop raises the events of the last two loops only.
  for (int loop = std::max(firstLoop, lastLoop - 1); loop <= lastLoop; ++loop) {
    const float lower = loop == firstLoop ? _layers[static_cast<size_t>(layer)].eventTime : -1.0f;
    const float upper = loops ? (loop == lastLoop ? to - static_cast<float>(loop) * length : length) : to;
    for (const AnimationEvent& e : s->events) {
      if (e.time > lower && e.time <= upper) {
        animationEvent.Raise(e.name);
        // A handler may destroy the animator or switch its state; the rest is then stale.
        if (!self || _layers.size() <= static_cast<size_t>(layer) ||
            _layers[static_cast<size_t>(layer)].entry != entry) {
          // False only when the animator is gone. After a mere switch the result is true, and the
          // new state's time first moves in the next Update.
          return static_cast<bool>(self);
        }
      }
    }
    // Where the next step's window opens, so an event exactly at the end of this step is not
    // raised twice.
    _layers[static_cast<size_t>(layer)].eventTime = upper;
  }
  return true;
}

void Animator::Update() {
  if (!_controller) return;
  // Event handlers may replace the controller or destroy this animator; the states being
  // walked must outlive that.
  const std::shared_ptr<const AnimatorController> keep = _controller;
  const Ref<Animator> self(this);
  const float dt = Time::deltaTime() * _speed;
  for (int layer = 0; layer < layerCount(); ++layer) {
    EvaluateTransitions(layer);
    const AnimatorStateData* s = StateData(layer, _layers[static_cast<size_t>(layer)].state);
    if (s == nullptr) continue;
    // False means this object no longer exists, so not even layerCount() may be called.
    if (!Advance(layer, dt * s->speed)) return;
    // A handler may have installed a controller with fewer layers, which would leave this index
    // out of range.
    if (!self || layer >= layerCount()) return;
    LayerState& ls = _layers[static_cast<size_t>(layer)];
    if (ls.previous >= 0) {
      // The fade runs on the animator's speed but not the state's: at speed 2, a 0.5 s fade takes
      // 0.25 s of game time whatever the states' speeds are.
      ls.fadeElapsed += std::max(dt, 0.0f);
      if (ls.fadeElapsed >= ls.fadeDuration) ls.previous = -1;
    }
  }
}

}  // namespace engine
