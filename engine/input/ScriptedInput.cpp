/*
 * Replays a JSON array of timed touch and key events as an input backend. FromFile reads the text
 * and passes it to FromJson, whose helpers throw a ParseError at the first bad element; FromJson
 * turns that into the result's error text, so an input object exists only when the whole script
 * parsed. The constructor sorts the events by time, and Poll moves a cursor forward through them
 * as frame time advances.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <span>
#include <sstream>
#include <string_view>

#include "engine/storage/FileIO.h"

namespace engine {
namespace {

using nlohmann::json;

// Frame times are float sums of frame steps; an event stamped exactly on a frame boundary must
// not slip to the next frame because of rounding.
constexpr float kTimeTolerance = 1e-4f;
constexpr int kMaxFinger = 31;

// Thrown by the parsing helpers and caught in FromJson. The path locates the fault in the
// document, as in "/3/finger".
struct ParseError {
  std::string path;
  std::string problem;
};

float Number(const json& object, const char* key, const std::string& path) {
  auto it = object.find(key);
  // A missing value is reported at the object ("/2"), a wrong one at the member itself ("/2/x").
  if (it == object.end()) throw ParseError{path, std::string("missing \"") + key + "\""};
  if (!it->is_number() || !std::isfinite(it->get<double>())) {
    throw ParseError{path + "/" + key, "expected a number"};
  }
  return it->get<float>();
}

ScriptedEvent ParseEvent(const json& e, const std::string& path) {
  if (!e.is_object()) throw ParseError{path, "expected an object"};
  // The presence of "key" alone decides the kind, so an event with both "key" and "finger" is
  // refused for its unknown field "finger".
  const bool isKey = e.contains("key");
  static constexpr std::string_view kTouchFields[] = {"t", "finger", "phase", "x", "y"};
  static constexpr std::string_view kKeyFields[] = {"t", "key", "phase"};
  const std::span<const std::string_view> fields = isKey ? std::span<const std::string_view>(kKeyFields)
                                                                 : std::span<const std::string_view>(kTouchFields);
  // Checked before the values are read, so a misspelled "phse" is reported by its own name and not
  // as a missing "phase".
  for (const auto& [name, value] : e.items()) {
    if (std::find(fields.begin(), fields.end(), name) == fields.end()) {
      throw ParseError{path + "/" + name, isKey ? "unknown field of a key event" : "unknown field of a touch event"};
    }
  }
  ScriptedEvent out;
  out.t = Number(e, "t", path);
  // A negative time would mean "time of the polling frame" in a TouchEvent, so it is not allowed
  // in a script.
  if (out.t < 0.0f) throw ParseError{path + "/t", "expected a time of 0 or more"};
  auto phase = e.find("phase");
  if (phase == e.end()) throw ParseError{path, "missing \"phase\""};
  if (!phase->is_string()) throw ParseError{path + "/phase", "expected a string"};
  const std::string phaseName = phase->get<std::string>();

  if (isKey) {
    const json& key = e.at("key");
    // A value that is not a string and an unknown name both end up as nullopt and share one
    // message.
    std::optional<Key> k = key.is_string() ? KeyFromName(key.get<std::string>()) : std::nullopt;
    if (!k) throw ParseError{path + "/key", "expected a key name such as \"F1\" or \"Space\""};
    if (phaseName != "down" && phaseName != "up") {
      throw ParseError{path + "/phase", "expected \"down\" or \"up\""};
    }
    out.event = KeyEvent{*k, phaseName == "down"};
    return out;
  }

  auto finger = e.find("finger");
  if (finger == e.end()) throw ParseError{path, "missing \"finger\""};
  // The type test comes first because get on a non-number throws a json exception, not a
  // ParseError. The range is tested as int64_t before the value is narrowed to int.
  if (!finger->is_number_integer() || finger->get<int64_t>() < 0 || finger->get<int64_t>() > kMaxFinger) {
    throw ParseError{path + "/finger", "expected an integer from 0 to " + std::to_string(kMaxFinger)};
  }
  std::optional<TouchPhase> p = TouchPhaseFromName(phaseName);
  if (!p) throw ParseError{path + "/phase", "expected one of began, moved, stationary, ended, cancelled"};
  TouchEvent touch;
  touch.finger = finger->get<int>();
  touch.phase = *p;
  touch.position = Vector2(Number(e, "x", path), Number(e, "y", path));
  // The touch keeps its scripted time, even if the frame that polls it comes later.
  touch.time = out.t;
  out.event = touch;
  return out;
}

}  // namespace

ScriptedInput::LoadResult ScriptedInput::FromJson(std::string_view text, std::string_view source) {
  LoadResult result;
  json root;
  try {
    root = json::parse(text);
  } catch (const json::exception& e) {
    // Syntax errors and numbers beyond a double; nlohmann's text names the byte and the token.
    const std::string what = e.what();
    // Exception texts of nlohmann begin with a bracketed id such as
    // "[json.exception.parse_error.101] "; the text behind it is kept, or all of it when no
    // bracket is found.
    const size_t bracket = what.find("] ");
    result.error = std::string(source) + ": not valid JSON (" +
                   (bracket == std::string::npos ? what : what.substr(bracket + 2)) + ")";
    return result;
  }
  if (!root.is_array()) {
    result.error = std::string(source) + ": /: expected an array of events";
    return result;
  }
  std::vector<ScriptedEvent> events;
  try {
    for (size_t i = 0; i < root.size(); ++i) events.push_back(ParseEvent(root[i], "/" + std::to_string(i)));
  } catch (const ParseError& e) {
    result.error = std::string(source) + ": " + e.path + ": " + e.problem;
    return result;
  }
  result.input = std::make_unique<ScriptedInput>(std::move(events));
  return result;
}

ScriptedInput::LoadResult ScriptedInput::FromFile(const std::string& path) {
  // A recorded session of touches: even an hour of play stays well below this.
  constexpr size_t kMaxReplayBytes = 32 * 1024 * 1024;
  const ReadResult read = ReadFile(path, {kMaxReplayBytes});
  if (!read.ok()) return LoadResult{nullptr, read.error};
  return FromJson(*read.bytes, path);
}

ScriptedInput::ScriptedInput(std::vector<ScriptedEvent> events) : _events(std::move(events)) {
  // The sort must be stable: events with the same time keep their written order, so a "began"
  // listed before an "ended" is still delivered first.
  std::stable_sort(_events.begin(), _events.end(),
                   [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.t < b.t; });
}

void ScriptedInput::Poll(InputFrame& frame) {
  // The cursor persists between polls, so an event is delivered once. With the tolerance, an event
  // at 0.5 is due in a frame at 0.49995, since 0.50005 is not below it. After a long frame, all
  // events that have come due are delivered together.
  while (_next < _events.size() && _events[_next].t <= frame.time + kTimeTolerance) {
    const ScriptedEvent& e = _events[_next++];
    if (const auto* touch = std::get_if<TouchEvent>(&e.event)) {
      frame.touches.push_back(*touch);
    } else {
      frame.keys.push_back(std::get<KeyEvent>(e.event));
    }
  }
}

}  // namespace engine
