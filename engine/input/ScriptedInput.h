#pragma once
// A timed list of touch and key events, replayed against the engine's unscaled clock: tests and
// `--replay`. The JSON form is an array of events in seconds since the engine started:
//   [{"t": 0.5, "finger": 0, "phase": "began", "x": 540, "y": 300},
//    {"t": 0.7, "finger": 0, "phase": "ended", "x": 540, "y": 300},
//    {"t": 2.0, "key": "F1", "phase": "down"}]
// Touch phases are "began", "moved", "stationary", "ended", "cancelled"; key phases "down" and
// "up"; positions in pixels with the origin at the bottom left. An event is delivered in the
// first frame whose time reaches its "t"; events with equal times keep their order. The unscaled
// clock keeps running while the game is paused, so a replay can press buttons during an ad.
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/input/InputBackend.h"

namespace engine {

struct ScriptedEvent {
  float t = 0.0f;
  std::variant<TouchEvent, KeyEvent> event;
};

class ScriptedInput final : public InputBackend {
 public:
  struct LoadResult {
    std::unique_ptr<ScriptedInput> input;  // null on error
    std::string error;                     // "<source>: <JSON path>: <problem>"
  };
  // `source` names the text in error messages (usually the file name).
  static LoadResult FromJson(std::string_view json, std::string_view source = "input");
  static LoadResult FromFile(const std::string& path);

  explicit ScriptedInput(std::vector<ScriptedEvent> events);

  void Poll(InputFrame& frame) override;
  // Every event has been delivered.
  bool finished() const { return _next >= _events.size(); }
  // Time of the last event, seconds (0 when empty).
  float duration() const { return _events.empty() ? 0.0f : _events.back().t; }
  const std::vector<ScriptedEvent>& events() const { return _events; }

 private:
  std::vector<ScriptedEvent> _events;  // sorted by time, stable
  size_t _next = 0;
};

}  // namespace engine
