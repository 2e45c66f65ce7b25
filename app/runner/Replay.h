#pragma once
// A recorded run: every touch and key event the game's input received (from the window or the
// bot), the frame it arrived in, and the time step of every frame, with the seed and the game's
// version, so that playing it back in a fresh data folder gives the same frames, the same values
// and the same save bytes. The file is JSON:
//   {"format": "kelvor-replay", "version": 1, "game": "0.1.0", "seed": 7, "scene": "",
//    "level": "levels/level05.json",                 only for a run of one level (--play-level)
//    "steps": [[0.0166667, 1200], [0.02, 3]],       time step and how many frames in a row
//    "events": [{"frame": 30, "t": 0.5, "finger": 0, "phase": "began", "x": 540, "y": 600},
//               {"frame": 90, "t": 1.5, "key": "F2", "phase": "down"},
//               {"frame": 95, "focus": "lost"}]}
// Touch positions are pixels with the origin at the bottom left; "t" is the engine's unscaled
// time the event carries. A file of another format version or game version is refused: its
// touches would not mean the same run.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/input/InputBackend.h"

namespace kelvor::app {

class Replay {
 public:
  static constexpr int kFormatVersion = 1;
  struct FocusLost {};
  struct Event {
    int64_t frame = 0;  // 0 for the first frame of the run
    std::variant<engine::TouchEvent, engine::KeyEvent, FocusLost> what;
  };
  struct Step {
    float dt = 0;
    int64_t count = 0;
  };

  std::string game;  // the game's version that recorded it
  uint32_t seed = 0;
  std::string scene;
  std::string level;  // the one level played over and over (content-relative), or empty
  std::vector<Step> steps;
  std::vector<Event> events;  // in frame order

  int64_t frameCount() const;

  // Reads and checks a replay file: nullopt with `error` set to "<file>: <JSON path>: <problem>".
  static std::optional<Replay> Load(const std::string& path, std::string& error);
  std::string ToJson() const;
};

// Records what the input service received, frame by frame, and the time step of each frame.
class ReplayRecorder {
 public:
  ReplayRecorder(std::string game, uint32_t seed, std::string scene, std::string level);
  // Call from the input service's onEventsPolled.
  void OnEventsPolled(const engine::InputFrame& frame);
  // Call once per frame with the frame's time step (after the tick).
  void EndFrame(float dt);
  const Replay& replay() const { return _replay; }

 private:
  Replay _replay;
  int64_t _frame = 0;
};

// Plays a replay's events back into the input service, each in the frame it was recorded in.
class ReplayInput final : public engine::InputBackend {
 public:
  explicit ReplayInput(std::shared_ptr<const Replay> replay) : _replay(std::move(replay)) {}
  void Poll(engine::InputFrame& frame) override;

 private:
  std::shared_ptr<const Replay> _replay;
  size_t _next = 0;
  int64_t _frame = 0;
};

}  // namespace kelvor::app
