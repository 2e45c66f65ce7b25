#pragma once
// The headless demo's player. Until the runner exists it does what a player can do with the
// game frame alone: tap to start each level, end it with the debug result when one was asked
// for, spin the wheel of a won level, revive a lost one once, and press next or restart on the
// result panel. It reports one line per result.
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
};

}  // namespace kelvor::app
