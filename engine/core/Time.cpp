/*
 * Reads and adjusts the clock values kept in the current EngineState. Without a state, getters
 * return fixed defaults and setters do nothing. During a fixed step, the delta and time getters
 * switch to the fixed clock, so the same gameplay code works in both kinds of update.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/detail/EngineState.h"

namespace engine {

using detail::TryCurrentState;

float Time::deltaTime() {
  const auto* s = TryCurrentState();
  if (s == nullptr) return 0.0f;
  return s->inFixedStep ? s->fixedDeltaTime : s->deltaTime;
}
float Time::unscaledDeltaTime() {
  const auto* s = TryCurrentState();
  if (s == nullptr) return 0.0f;
  return s->inFixedStep ? s->fixedDeltaTime : s->unscaledDeltaTime;
}
// Narrowed to float, so small steps get lost as the value grows; timeAsDouble keeps them.
float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() {
  const auto* s = TryCurrentState();
  if (s == nullptr) return 0.0;
  return s->inFixedStep ? s->fixedTime : s->time;
}
// Has no fixed-step variant, unlike unscaledDeltaTime.
float Time::unscaledTime() {
  const auto* s = TryCurrentState();
  return s ? static_cast<float>(s->unscaledTime) : 0.0f;
}
float Time::fixedTime() {
  const auto* s = TryCurrentState();
  return s ? static_cast<float>(s->fixedTime) : 0.0f;
}
float Time::fixedDeltaTime() {
  const auto* s = TryCurrentState();
  return s ? s->fixedDeltaTime : 0.02f;
}
void Time::SetFixedDeltaTime(float seconds) {
  // The floor keeps the step above zero: passing 0 stores 0.0001.
  if (auto* s = TryCurrentState()) s->fixedDeltaTime = std::max(0.0001f, seconds);
}
float Time::realtimeSinceStartup() { return unscaledTime(); }
int64_t Time::frameCount() {
  const auto* s = TryCurrentState();
  return s ? s->frameCount : 0;
}
float Time::timeScale() {
  const auto* s = TryCurrentState();
  return s ? s->timeScale : 1.0f;
}
void Time::SetTimeScale(float scale) {
  if (auto* s = TryCurrentState()) s->timeScale = std::max(0.0f, scale);
}
bool Time::inFixedTimeStep() {
  const auto* s = TryCurrentState();
  return s != nullptr && s->inFixedStep;
}
float Time::maximumDeltaTime() {
  const auto* s = TryCurrentState();
  return s ? s->maximumDeltaTime : 1.0f / 3.0f;
}
void Time::SetMaximumDeltaTime(float seconds) {
  // Zero is accepted here, unlike for the fixed step.
  if (auto* s = TryCurrentState()) s->maximumDeltaTime = std::max(0.0f, seconds);
}

}  // namespace engine
