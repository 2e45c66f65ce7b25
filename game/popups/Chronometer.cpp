#include "game/popups/Chronometer.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace KelvorCore::GenericSystems {

std::shared_ptr<Chronometer> Chronometer::Start(engine::Behaviour& host, float target) {
  auto chronometer = std::make_shared<Chronometer>();
  chronometer->_target = target;
  chronometer->_startTime = engine::Time::time();
  chronometer->_running = true;
  host.StartCoroutine(Run(chronometer));
  chronometer->OnStarted.Raise(*chronometer);
  return chronometer;
}

void Chronometer::Pause() {
  if (!_running || _paused) return;
  _paused = true;
  _pausedAt = engine::Time::time();
}

void Chronometer::Resume() {
  if (!_paused) return;
  _paused = false;
  _startTime += engine::Time::time() - _pausedAt;
}

void Chronometer::Release() { _running = false; }

engine::Routine Chronometer::Run(std::shared_ptr<Chronometer> self) {
  while (self->_running) {
    co_await engine::WaitSeconds(kTickSeconds);
    if (!self->_running) break;
    if (self->_paused) continue;
    if (self->_time < self->_target) {
      self->_time = std::min(engine::Time::time() - self->_startTime, self->_target);
      self->OnTimeChanged.Raise(*self, self->_time);
    }
    if (self->_running && self->_time >= self->_target) {
      self->_running = false;
      self->OnEnded.Raise(*self);
    }
  }
}

}  // namespace KelvorCore::GenericSystems
