/*
 * Switches behaviours on and off and passes their coroutines and delayed calls to the shared
 * engine state. _invokeCount follows the entries this behaviour has waiting: ScheduleInvoke raises
 * it, cancelling by key lowers it, and a zero lets the key lookups skip the list. Stopping and
 * cancelling do nothing when there is no engine state.
 */
#include "engine/core/Behaviour.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/detail/EngineState.h"

namespace engine {

Behaviour::~Behaviour() = default;

// Reaching these base versions means the derived class did not override the step: the engine
// drops the behaviour from that step's list.
void Behaviour::FixedUpdate() { _overrides &= static_cast<uint8_t>(~kFixedUpdate); }
// Clears one bit: from 7, with all three steps set, kUpdate (2) leaves 5.
void Behaviour::Update() { _overrides &= static_cast<uint8_t>(~kUpdate); }
void Behaviour::LateUpdate() { _overrides &= static_cast<uint8_t>(~kLateUpdate); }

void Behaviour::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  // Stored before the checks below, so a change made on an inactive object is kept even though no
  // callback runs now.
  _enabled = enabled;
  if (IsDestroyPending() || !gameObject().activeInHierarchy() || !_awoken) return;
  if (enabled) {
    detail::LifecycleAccess::Enable(*this);
  } else {
    detail::LifecycleAccess::Disable(*this);
  }
}

bool Behaviour::isActiveAndEnabled() const { return _enabled && _enabledCalled; }

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
  if (!routine._handle) return {};
  if (!gameObject().activeInHierarchy() || IsDestroyPending()) {
    Log::Error("Coroutine couldn't be started because the game object '" + name() + "' is inactive!", this);
    return {};
  }
  auto handle = routine._handle;
  routine._handle = nullptr;
  return detail::CurrentState().routines.Start(*this, handle);
}

void Behaviour::StopCoroutine(RoutineHandle handle) {
  if (detail::EngineState* state = detail::TryCurrentState()) state->routines.Stop(handle);
}

void Behaviour::StopAllCoroutines() {
  if (detail::EngineState* state = detail::TryCurrentState()) state->routines.StopAll(*this);
}

void Behaviour::ScheduleInvoke(const InvokeKey& key, InvokeThunk call, float seconds, float repeat) {
  if (IsDestroyPending()) return;
  // A negative repeat means a single call and passes; 0 to 0.00001 is refused.
  if (repeat >= 0.0f && repeat <= 0.00001f) {
    Log::Error("Invoke repeat rate has to be larger than 0.00001", this);
    return;
  }
  detail::EngineState& state = detail::CurrentState();
  // A negative delay counts as 0: at time 12, a delay of 1.5 is due at 13.5 and one of -2 at 12.
  state.invokes.push_back(detail::InvokeEntry{this, key, call, state.time + std::max(0.0f, seconds),
                                              repeat, state.invokeSequence++});
  ++_invokeCount;
}

void Behaviour::CancelInvokeKey(const InvokeKey& key) {
  detail::EngineState* state = detail::TryCurrentState();
  if (!state || _invokeCount == 0) return;
  for (detail::InvokeEntry& e : state->invokes) {
    if (e.owner == this && !e.cancelled && e.key == key) {
      // Marked, not erased, so the list keeps its layout while it is walked; the loop goes on
      // because one method may be scheduled several times.
      e.cancelled = true;
      --_invokeCount;
    }
  }
}

void Behaviour::CancelInvoke() {
  if (detail::EngineState* state = detail::TryCurrentState()) state->CancelInvokes(*this);
}

bool Behaviour::IsInvokingKey(const InvokeKey& key) const {
  detail::EngineState* state = detail::TryCurrentState();
  if (!state || _invokeCount == 0) return false;
  return std::any_of(state->invokes.begin(), state->invokes.end(), [&](const detail::InvokeEntry& e) {
    return e.owner == this && !e.cancelled && e.key == key;
  });
}

bool Behaviour::IsInvoking() const { return _invokeCount > 0; }

}  // namespace engine
