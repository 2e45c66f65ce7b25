#pragma once
// The headless player. It taps to start each level, then plays it as a finger would: it holds
// finger 0 on the track and drags it sideways toward the lane it chose from what lies ahead
// (LaneScorer plays the column forward through trays, operators, doors, machines, gaps,
// obstacles and enemies). Its skill mixes the best lane with random lane changes (1: always the
// best, 0: always random). The run's seed drives the bot's own generator: the random lanes and,
// at every skill, its reaction time between two looks at the track, so runs of one level differ
// by seed even when every choice is the best one; the game's shared random sequence is the same
// whether the bot plays or a replay of its touches does. On the result panels it spins the wheel
// of a won level, revives a lost one once, and presses next or restart; or it ends each level
// with the debug result when one was asked for. It reports every result.
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/runner/LaneScorer.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/input/Key.h"

namespace kelvor::app {

class AutoplayBot {
 public:
  enum class Result { Win, Fail };
  // What ended a lost run, as far as the bot saw: the hazard nearest the main tray when it went.
  enum class Cause { None, Obstacle, Hole, Enemy, Other };

  // One finished level, for the demo's line and the simulator's table.
  struct LevelReport {
    int number = 0;             // 1 for the first level this bot finished
    bool won = false;
    bool revived = false;       // the run went on once after a loss
    bool final = true;          // false for a loss the bot is about to revive
    Cause cause = Cause::None;  // for lost levels
    std::optional<int32_t> valueAtFinishLine;  // the main tray's value as it crossed the line
    int32_t levelScore = 0;     // the level's score: what the walls paid (the win panel shows it)
    int32_t runScore = 0;       // the runner's score (macarons, machines): it climbs the rank ladder
    int32_t moneyEarned = 0;    // money the level paid
    int32_t money = 0;          // the player's money afterwards
    int64_t frames = 0;         // from the first touch to the result panel
    float seconds = 0;          // game seconds of the same span
  };
  using Sink = std::function<void(const LevelReport& report)>;

  struct Settings {
    std::optional<Result> result;  // how to end each level (nullopt: play it out)
    int levels = 0;                // quit after this many finished levels (0: never)
    float skill = 1.0f;            // 0 random lane changes ... 1 the best lane
    uint32_t seed = 1;             // the run's seed
  };

  AutoplayBot(Settings settings, Sink sink);

  // Call once per frame, before the engine ticks; injects at most one tap.
  void Step();
  int levelsFinished() const { return _finished; }

  static const char* CauseName(Cause cause);
  // "level 2: win, money 220, frames 1354, time 46.8 s, score 35"; a loss ends ", lost to hole"
  static std::string Describe(const LevelReport& report);

 private:
  void Tap(float x, float y);
  bool TapButton(std::string_view path);
  bool IsShown(std::string_view path) const;
  // While a level runs: keeps finger 0 down and moves it toward the chosen lane.
  void Steer(float dt);
  void Release();
  // The lane (runner x) worth steering to now.
  float ChooseLane();
  // Watches the run for the report: the value at the finish line, what was near the main tray.
  void Observe();
  void Report(bool won, bool final);
  static int32_t Money();

  Settings _settings;
  Sink _sink;
  std::mt19937 _random;
  int _finished = 0;
  float _cooldown = 0;
  float _playing = 0;
  bool _started = false;         // the current level had its first touch
  bool _resultReported = false;  // the result panel on screen has been reported
  bool _spun = false;            // the wheel of the shown win panel was tried
  bool _revived = false;         // the current level was revived once
  bool _quitPending = false;     // the last level is reported; quit once it is left
  engine::Ref<engine::Object> _level;  // the level being played
  LaneScorer _track;
  Cause _lastHazard = Cause::None;  // the last hazard seen touching the main tray
  float _lastHazardTime = -1e9f;
  int64_t _levelStartFrame = 0;
  float _levelStartTime = 0;
  int32_t _moneyAtStart = 0;
  LevelReport _current;
  std::optional<engine::Key> _debugKey;  // pressed last frame, released this one
  bool _holding = false;
  float _fingerX = 0;
  float _lane = 0;
  float _laneTimer = 0;
};

}  // namespace kelvor::app
