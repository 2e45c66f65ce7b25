/*
 * Runs the timer as a coroutine that recomputes the elapsed time from the clock on each tick, so
 * late ticks add no drift. The routine holds a shared pointer, which keeps the timer alive while
 * it runs.
 */
#include "game/popups/Chronometer.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace KelvorCore::GenericSystems {

std::shared_ptr<Chronometer> Chronometer::Start(engine::Behaviour& host, float target) {
  auto chronometer = std::make_shared<Chronometer>();
  chronometer->_target = target;
  chronometer->_startTime = engine::Time::unscaledTime();
  chronometer->_running = true;
  host.StartCoroutine(Run(chronometer));
  chronometer->OnStarted.Raise(*chronometer);
  return chronometer;
}

void Chronometer::Pause() {
  if (!_running || _paused) return;
  _paused = true;
  _pausedAt = engine::Time::unscaledTime();
}

void Chronometer::Resume() {
  if (!_paused) return;
  _paused = false;
  // Moves the start by the pause: started at 10, paused at 14, resumed at 20 gives 16, so at 21
  // the time is 5.
  _startTime += engine::Time::unscaledTime() - _pausedAt;
}

void Chronometer::Release() { _running = false; }

engine::Routine Chronometer::Run(std::shared_ptr<Chronometer> self) {
  while (self->_running) {
    co_await engine::WaitSecondsRealtime(kTickSeconds);
    if (!self->_running) break;
    if (self->_paused) continue;
    if (self->_time < self->_target) {
      self->_time = std::min(engine::Time::unscaledTime() - self->_startTime, self->_target);
      self->OnTimeChanged.Raise(*self, self->_time);
    }
    // A listener may have called Release() during the tick, and then OnEnded must not follow.
    if (self->_running && self->_time >= self->_target) {
      self->_running = false;
      self->OnEnded.Raise(*self);
    }
  }
}

}  // namespace KelvorCore::GenericSystems
