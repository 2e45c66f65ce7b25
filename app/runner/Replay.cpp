/*
 * Turns a run into JSON and back, and plays it into the input system. A run is a list of time
 * steps with repeat counts, plus input events tagged with the frame they arrived in. The recorder
 * collects both, with OnEventsPolled coming before EndFrame in each frame; Load checks a file
 * strictly and rebuilds the same structure; ReplayInput then hands out the events frame by frame.
 * Frame numbers tie the two lists together, so recorder and player must each advance exactly once
 * per frame.
 */
#include "app/runner/Replay.h"

#include <cmath>
#include <span>

#include "engine/data/Json.h"
#include "engine/storage/FileIO.h"

namespace kelvor::app {
namespace {

using engine::JsonValue;

constexpr const char* kFormatName = "kelvor-replay";
constexpr int kMaxFinger = 31;
// Days of play at 60 frames a second stay far below this; more is a broken file, not a run.
constexpr int64_t kMaxFrames = int64_t{1} << 40;

// Thrown by the parsing helpers below and caught in Load, which turns it into the error text; path
// says where in the JSON the fault lies.
struct Problem {
  std::string path;
  std::string text;
};

// A missing field is reported at the path of the object that should hold it. The result refers
// into that object, so it must not outlive it.
const JsonValue& Member(const JsonValue& object, const char* key, const std::string& path) {
  const JsonValue* value = object.Find(key);
  if (value == nullptr) throw Problem{path, std::string("missing \"") + key + "\""};
  return *value;
}

// Both limits are inclusive. The type is tested first, so the value is not read as an integer
// unless it is one.
int64_t Integer(const JsonValue& object, const char* key, const std::string& path, int64_t min, int64_t max) {
  const JsonValue& value = Member(object, key, path);
  if (!value.isInteger() || value.AsInteger() < min || value.AsInteger() > max) {
    throw Problem{path + "/" + key, "expected an integer from " + std::to_string(min) + " to " + std::to_string(max)};
  }
  return value.AsInteger();
}

float Number(const JsonValue& object, const char* key, const std::string& path) {
  const JsonValue& value = Member(object, key, path);
  if (!value.isNumber() || !std::isfinite(value.AsFloat())) throw Problem{path + "/" + key, "expected a finite number"};
  return value.AsFloat();
}

std::string String(const JsonValue& object, const char* key, const std::string& path) {
  const JsonValue& value = Member(object, key, path);
  if (!value.isString()) throw Problem{path + "/" + key, "expected a string"};
  return value.AsString();
}

// Refusing unknown fields makes a misspelt optional field, such as "level", an error instead of
// being silently ignored.
void OnlyFields(const JsonValue& object, std::span<const std::string_view> fields, const std::string& path) {
  for (const auto& member : object.members()) {
    bool known = false;
    for (std::string_view f : fields) known |= member.key == f;
    if (!known) throw Problem{path + "/" + member.key, "unknown field"};
  }
}

// The fields present decide the kind: "focus" first, then "key", otherwise a touch. Each kind then
// allows its own fields only, so an event with both "focus" and "key" is refused as having an
// unknown field.
Replay::Event ParseEvent(const JsonValue& e, const std::string& path) {
  if (!e.isObject()) throw Problem{path, "expected an object"};
  Replay::Event out;
  out.frame = Integer(e, "frame", path, 0, kMaxFrames);
  if (e.Find("focus") != nullptr) {
    static constexpr std::string_view kFields[] = {"frame", "focus"};
    OnlyFields(e, kFields, path);
    if (String(e, "focus", path) != "lost") throw Problem{path + "/focus", "expected \"lost\""};
    out.what = Replay::FocusLost{};
    return out;
  }
  // Keys and touches both carry a phase, but with different words, so the text is checked
  // separately in each branch.
  const std::string phase = String(e, "phase", path);
  if (e.Find("key") != nullptr) {
    static constexpr std::string_view kFields[] = {"frame", "key", "phase"};
    OnlyFields(e, kFields, path);
    const auto key = engine::KeyFromName(String(e, "key", path));
    if (!key) throw Problem{path + "/key", "expected a key name such as \"F2\" or \"Space\""};
    if (phase != "down" && phase != "up") throw Problem{path + "/phase", "expected \"down\" or \"up\""};
    out.what = engine::KeyEvent{*key, phase == "down"};
    return out;
  }
  static constexpr std::string_view kFields[] = {"frame", "t", "finger", "phase", "x", "y"};
  OnlyFields(e, kFields, path);
  engine::TouchEvent touch;
  touch.finger = static_cast<int>(Integer(e, "finger", path, 0, kMaxFinger));
  const auto p = engine::TouchPhaseFromName(phase);
  if (!p) throw Problem{path + "/phase", "expected one of began, moved, stationary, ended, cancelled"};
  touch.phase = *p;
  touch.position = engine::Vector2(Number(e, "x", path), Number(e, "y", path));
  touch.time = Number(e, "t", path);
  // The recorder treats a negative time as not yet stamped, so a negative value has no place in a
  // file.
  if (touch.time < 0) throw Problem{path + "/t", "expected a time of 0 or more"};
  out.what = touch;
  return out;
}

Replay Parse(const JsonValue& root) {
  if (!root.isObject()) throw Problem{"/", "expected a replay object (a file written by --record)"};
  static constexpr std::string_view kFields[] = {"format", "version", "game", "seed", "scene", "level", "steps", "events"};
  // The root's path is empty so that a member's path comes out as "/seed" rather than "//seed".
  OnlyFields(root, kFields, "");
  if (String(root, "format", "") != kFormatName) throw Problem{"/format", "expected \"kelvor-replay\""};
  const JsonValue& version = Member(root, "version", "");
  if (!version.isInteger() || version.AsInteger() != Replay::kFormatVersion) {
    throw Problem{"/version", "replay version " + engine::DescribeJson(version) + ", this game reads version " +
                                  std::to_string(Replay::kFormatVersion)};
  }
  Replay replay;
  replay.game = String(root, "game", "");
  // The range check up to UINT32_MAX comes first, so the narrowing cast loses nothing.
  replay.seed = static_cast<uint32_t>(Integer(root, "seed", "", 0, UINT32_MAX));
  replay.scene = String(root, "scene", "");
  // Only a run of one level (--play-level) has it.
  if (root.Find("level") != nullptr) {
    replay.level = String(root, "level", "");
    if (replay.level.empty()) throw Problem{"/level", "expected a level file (content-relative)"};
  }
  const JsonValue& steps = Member(root, "steps", "");
  if (!steps.isArray()) throw Problem{"/steps", "expected an array of [time step, frames]"};
  for (size_t i = 0; i < steps.items().size(); ++i) {
    const JsonValue& s = steps.items()[i];
    const std::string path = "/steps/" + std::to_string(i);
    // The order matters: the array and its size are checked before items 0 and 1 are touched.
    if (!s.isArray() || s.items().size() != 2 || !s.items()[0].isNumber() || !s.items()[1].isInteger()) {
      throw Problem{path, "expected [time step, frames]"};
    }
    const float dt = s.items()[0].AsFloat();
    const int64_t count = s.items()[1].AsInteger();
    if (!std::isfinite(dt) || dt <= 0 || dt > 1) throw Problem{path + "/0", "expected a time step above 0 and at most 1 s"};
    if (count < 1 || count > kMaxFrames) throw Problem{path + "/1", "expected a frame count of 1 or more"};
    replay.steps.push_back({dt, count});
  }
  // The steps have to be parsed before the events, since their total bounds the event frames:
  // steps of 100 and 50 frames allow events in frames 0 to 149. With no steps, any event is
  // refused.
  const int64_t frames = replay.frameCount();
  const JsonValue& events = Member(root, "events", "");
  if (!events.isArray()) throw Problem{"/events", "expected an array of events"};
  int64_t last = 0;
  for (size_t i = 0; i < events.items().size(); ++i) {
    const std::string path = "/events/" + std::to_string(i);
    Replay::Event e = ParseEvent(events.items()[i], path);
    // Several events may share a frame and keep their file order. ReplayInput::Poll depends on
    // this sorting, because it stops at the first event that is not yet due.
    if (e.frame < last) throw Problem{path + "/frame", "events must be in frame order"};
    if (e.frame >= frames) throw Problem{path + "/frame", "after the run's last frame (" + std::to_string(frames - 1) + ")"};
    last = e.frame;
    replay.events.push_back(std::move(e));
  }
  return replay;
}

}  // namespace

int64_t Replay::frameCount() const {
  int64_t n = 0;
  for (const Step& s : steps) n += s.count;
  return n;
}

// On failure the result is empty and error says why; on success error is left as it was. Only
// Problem is caught here, so any other exception passes through to the caller.
std::optional<Replay> Replay::Load(const std::string& path, std::string& error) {
  // An hour of play is a few megabytes.
  constexpr size_t kMaxReplayBytes = 64 * 1024 * 1024;
  const engine::ReadResult read = engine::ReadFile(path, {kMaxReplayBytes});
  if (!read.ok()) {
    error = read.error;
    return std::nullopt;
  }
  auto json = engine::ParseJson(*read.bytes, path);
  if (!json) {
    error = json.ErrorText();
    return std::nullopt;
  }
  try {
    return Parse(json.value());
  } catch (const Problem& p) {
    error = path + ": " + (p.path.empty() ? "/" : p.path) + ": " + p.text;
    return std::nullopt;
  }
}

// Writes the layout that Parse accepts, so a field added here must also be added to the matching
// field list there, or the file will not load.
std::string Replay::ToJson() const {
  JsonValue root = JsonValue::MakeObject();
  root.Add("format", kFormatName);
  root.Add("version", kFormatVersion);
  root.Add("game", game);
  // Widened to 64 bits so that seeds above the signed 32-bit range stay positive, as Parse
  // requires.
  root.Add("seed", static_cast<int64_t>(seed));
  root.Add("scene", scene);
  // Left out when empty, because Parse takes a missing level but refuses an empty one.
  if (!level.empty()) root.Add("level", level);
  JsonValue stepList = JsonValue::MakeArray();
  for (const Step& s : steps) {
    JsonValue pair = JsonValue::MakeArray();
    pair.Push(s.dt);
    pair.Push(s.count);
    stepList.Push(std::move(pair));
  }
  root.Add("steps", std::move(stepList));
  JsonValue eventList = JsonValue::MakeArray();
  for (const Event& e : events) {
    JsonValue item = JsonValue::MakeObject();
    item.Add("frame", e.frame);
    if (const auto* touch = std::get_if<engine::TouchEvent>(&e.what)) {
      item.Add("t", touch->time);
      item.Add("finger", touch->finger);
      item.Add("phase", std::string(engine::TouchPhaseName(touch->phase)));
      item.Add("x", touch->position.x);
      item.Add("y", touch->position.y);
    } else if (const auto* key = std::get_if<engine::KeyEvent>(&e.what)) {
      item.Add("key", std::string(engine::KeyName(key->key)));
      item.Add("phase", key->down ? "down" : "up");
    } else {
      // Neither a touch nor a key, so it is a FocusLost, which carries no data of its own.
      item.Add("focus", "lost");
    }
    eventList.Push(std::move(item));
  }
  root.Add("events", std::move(eventList));
  return engine::WriteJson(root);
}

ReplayRecorder::ReplayRecorder(std::string game, uint32_t seed, std::string scene, std::string level) {
  _replay.game = std::move(game);
  _replay.seed = seed;
  _replay.scene = std::move(scene);
  _replay.level = std::move(level);
}

// Tags the events with the current frame, so it must run before EndFrame moves the count on.
// Within a frame, touches are stored first, then keys, then the loss of focus; the order between
// these groups does not matter, since Poll sorts them back into separate fields.
void ReplayRecorder::OnEventsPolled(const engine::InputFrame& frame) {
  // The touch is a copy, so stamping it leaves the live input frame unchanged.
  for (engine::TouchEvent touch : frame.touches) {
    // Stamped as the input service will read it, so playback needs no clock of its own.
    if (touch.time < 0) touch.time = frame.time;
    _replay.events.push_back({_frame, touch});
  }
  for (const engine::KeyEvent& key : frame.keys) _replay.events.push_back({_frame, key});
  if (frame.focusLost) _replay.events.push_back({_frame, Replay::FocusLost{}});
}

// Folds equal neighbouring steps into one entry: 0.016, 0.016, 0.02 become {0.016, 2} and {0.02,
// 1}. The comparison is exact on purpose, as merging nearly equal steps would change the time
// steps on playback.
void ReplayRecorder::EndFrame(float dt) {
  if (!_replay.steps.empty() && _replay.steps.back().dt == dt) {
    ++_replay.steps.back().count;
  } else {
    _replay.steps.push_back({dt, 1});
  }
  ++_frame;
}

// Adds the events due in this frame to what the input frame already holds; it clears nothing.
// _next only moves forward, so each event is delivered once: with events in frames 0, 3 and 3, the
// last two arrive together when _frame is 3. Once the list is used up, the frame is left
// untouched.
void ReplayInput::Poll(engine::InputFrame& frame) {
  const auto& events = _replay->events;
  while (_next < events.size() && events[_next].frame <= _frame) {
    const Replay::Event& e = events[_next++];
    if (const auto* touch = std::get_if<engine::TouchEvent>(&e.what)) {
      frame.touches.push_back(*touch);
    } else if (const auto* key = std::get_if<engine::KeyEvent>(&e.what)) {
      frame.keys.push_back(*key);
    } else {
      frame.focusLost = true;
    }
  }
  // Counts frames without events too; otherwise later events would arrive late against the
  // recorded steps.
  ++_frame;
}

}  // namespace kelvor::app
