#pragma once
// A count-up timer that ticks every 0.1 s on a host behaviour: its time is the time since its
// start, capped at the target, reported on each tick; it ends once the target is reached. It
// counts real (unscaled) time: a boost bought in a menu that stands the game still, or running
// while a full-screen ad plays, is spent the way a player's clock spends it. Pause() stops the
// count (paused time is not counted). Shared, because the timer button that starts it and the
// cooldown popup that shows it both follow it; Release() stops it for everyone.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace KelvorCore::GenericSystems {

class Chronometer : public std::enable_shared_from_this<Chronometer> {
 public:
  static constexpr float kTickSeconds = 0.1f;

  // Starts counting at once; the routine runs on `host` and stops with it.
  static std::shared_ptr<Chronometer> Start(engine::Behaviour& host, float target);

  float Time() const { return _time; }
  float Target() const { return _target; }
  bool IsRunning() const { return _running; }
  bool IsPaused() const { return _paused; }
  void Pause();
  void Resume();
  // Stops ticking without raising OnEnded.
  void Release();

  engine::Event<Chronometer&, float> OnTimeChanged;
  engine::Event<Chronometer&> OnStarted;
  engine::Event<Chronometer&> OnEnded;

 private:
  static engine::Routine Run(std::shared_ptr<Chronometer> self);

  float _target = 0.0f;
  float _startTime = 0.0f;
  float _pausedAt = 0.0f;
  float _time = 0.0f;
  bool _running = false;
  bool _paused = false;
};

}  // namespace KelvorCore::GenericSystems
