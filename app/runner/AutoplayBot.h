#pragma once
// The headless demo's player: it taps to start each level, then holds a finger down and steers
// the runner into the lane ahead with the most tray value that no gap crosses before the end of
// its column; it ends the level with the debug result when one was asked for, spins the wheel
// of a won level, revives a lost one once, and presses next or restart on the result panel. It
// reports one line per result.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace kelvor::app {

class AutoplayBot {
 public:
  enum class Result { Win, Fail };
  using Sink = std::function<void(std::string_view line)>;

  // `result`: how to end each level (nullopt: leave it running). `levels`: quit after this many
  // results (0: never).
  AutoplayBot(std::optional<Result> result, int levels, Sink sink);

  // Call once per frame, before the engine ticks; injects at most one tap.
  void Step();
  int levelsFinished() const { return _finished; }

 private:
  void Tap(float x, float y);
  bool TapButton(std::string_view path);
  bool IsShown(std::string_view path) const;
  // While a level runs: keeps finger 0 down and moves it toward the chosen lane.
  void Steer(float dt);
  void Release();
  // The lane (runner x) worth steering to now.
  float ChooseLane() const;
  std::optional<Result> _result;
  int _levels;
  Sink _sink;
  int _finished = 0;
  float _cooldown = 0;
  float _playing = 0;
  bool _resultReported = false;  // the result panel on screen has been reported
  bool _spun = false;         // the wheel of the shown win panel was tried
  bool _revived = false;      // the current level was revived once
  bool _quitPending = false;  // the last level is reported; quit once it is left
  int64_t _levelStartFrame = 0;
  engine::Ref<engine::Object> _level;  // the level being played
  bool _holding = false;
  float _fingerX = 0;
  float _lane = 0;
  float _laneTimer = 0;
};

}  // namespace kelvor::app
