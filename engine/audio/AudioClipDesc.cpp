/*
 * Reads a sound description from JSON and checks it strictly, so rendering gets values within
 * known ranges. Parse turns the text into a JSON tree and hands it to ParseDesc, whose helpers
 * throw a ParseError at the first problem. Parse catches it and returns it as a message with the
 * source and the path of the offending field.
 */
#include "engine/audio/AudioClipDesc.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using nlohmann::json;

// Used only to leave nested parsing early. The path names the field, as in "/notes/2/duration",
// and is empty for the root object.
struct ParseError {
  std::string path;
  std::string problem;
};

// ParseDesc casts an index in this list to Waveform, so the order must match the enumerators.
constexpr std::array<std::string_view, 5> kWaveforms = {"sine", "square", "triangle", "saw", "noise"};
constexpr float kMaxFrequency = 20000.0f;

void CheckKeys(const json& object, const std::string& path, std::initializer_list<std::string_view> allowed) {
  for (const auto& [key, value] : object.items()) {
    if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
      // Refusing unknown keys reports a misspelt optional field instead of quietly using its
      // default.
      throw ParseError{path + "/" + key, "unknown field"};
    }
  }
}

float Number(const json& value, const std::string& path, float min, float max) {
  // The type test must come first: get on a value that is not a number throws the library's own
  // exception, which Parse does not catch. Both range ends are accepted below.
  if (!value.is_number() || !std::isfinite(value.get<double>())) throw ParseError{path, "expected a number"};
  const float v = value.get<float>();
  if (v < min || v > max) {
    throw ParseError{path, "expected a number from " + fmt::format("{:g}", min) + " to " + fmt::format("{:g}", max)};
  }
  return v;
}

void ParseFrequency(const json& value, const std::string& path, AudioNote& note) {
  if (value.is_object()) {
    CheckKeys(value, path, {"start", "end"});
    // On a const json, operator[] with a missing key is undefined behaviour, so each lookup here
    // follows a contains check.
    if (!value.contains("start") || !value.contains("end")) throw ParseError{path, "expected \"start\" and \"end\""};
    note.startFrequency = Number(value["start"], path + "/start", 1.0f, kMaxFrequency);
    note.endFrequency = Number(value["end"], path + "/end", 1.0f, kMaxFrequency);
  } else {
    // A plain number sets both ends, which gives a steady pitch and replaces both ends of an
    // inherited glide.
    note.startFrequency = note.endFrequency = Number(value, path, 1.0f, kMaxFrequency);
  }
}

float Duration(const json& value, const std::string& path) {
  const float d = Number(value, path, 0.0f, kMaxClipSeconds);
  // Number's range includes 0, so a duration of 0 has to be refused separately.
  if (d <= 0.0f) throw ParseError{path, "expected a duration above 0"};
  return d;
}

AudioClipDesc ParseDesc(const json& root, std::string_view defaultName) {
  if (!root.is_object()) throw ParseError{"", "expected an object"};
  CheckKeys(root, "", {"name", "waveform", "volume", "envelope", "frequency", "duration", "notes"});
  AudioClipDesc desc;
  // The caller's default stands unless the JSON has a name of its own; an empty name is an error,
  // not a request for the default.
  desc.name = std::string(defaultName);
  if (auto it = root.find("name"); it != root.end()) {
    if (!it->is_string() || it->get<std::string>().empty()) throw ParseError{"/name", "expected a non-empty string"};
    desc.name = it->get<std::string>();
  }
  if (auto it = root.find("waveform"); it != root.end()) {
    // A value that is not a string ends up as "not found" and gets the same message as an unknown
    // name.
    auto found = it->is_string() ? std::find(kWaveforms.begin(), kWaveforms.end(), it->get<std::string>())
                                 : kWaveforms.end();
    if (found == kWaveforms.end()) throw ParseError{"/waveform", "expected one of sine, square, triangle, saw, noise"};
    desc.waveform = static_cast<Waveform>(found - kWaveforms.begin());
  }
  if (auto it = root.find("volume"); it != root.end()) desc.volume = Number(*it, "/volume", 0.0f, 1.0f);
  if (auto it = root.find("envelope"); it != root.end()) {
    if (!it->is_object()) throw ParseError{"/envelope", "expected an object"};
    CheckKeys(*it, "/envelope", {"attack", "decay", "sustain", "release"});
    const json& e = *it;
    if (e.contains("attack")) desc.envelope.attack = Number(e["attack"], "/envelope/attack", 0.0f, kMaxClipSeconds);
    if (e.contains("decay")) desc.envelope.decay = Number(e["decay"], "/envelope/decay", 0.0f, kMaxClipSeconds);
    if (e.contains("sustain")) desc.envelope.sustain = Number(e["sustain"], "/envelope/sustain", 0.0f, 1.0f);
    if (e.contains("release")) desc.envelope.release = Number(e["release"], "/envelope/release", 0.0f, kMaxClipSeconds);
  }

  // Holds the top-level frequency and duration. Without "notes" it is the only note; with "notes"
  // it supplies what a note leaves out. The top-level duration is then per note, not a total: 0.2
  // with three notes, one of them setting 0.5, lasts 0.9 s.
  AudioNote base;
  const bool hasNotes = root.contains("notes");
  if (auto it = root.find("duration"); it != root.end()) base.duration = Duration(*it, "/duration");
  if (auto it = root.find("frequency"); it != root.end()) ParseFrequency(*it, "/frequency", base);
  if (!hasNotes) {
    // base already has values from AudioNote's defaults, so a missing field shows only in the
    // JSON, not in base.
    if (!root.contains("frequency")) throw ParseError{"", "missing \"frequency\" (or \"notes\")"};
    if (!root.contains("duration")) throw ParseError{"", "missing \"duration\""};
    desc.notes.push_back(base);
  } else {
    const json& notes = root["notes"];
    if (!notes.is_array() || notes.empty()) throw ParseError{"/notes", "expected a non-empty array"};
    for (size_t i = 0; i < notes.size(); ++i) {
      const std::string path = "/notes/" + std::to_string(i);
      const json& n = notes[i];
      if (!n.is_object()) throw ParseError{path, "expected an object"};
      CheckKeys(n, path, {"frequency", "duration", "volume"});
      // Starts from base each time, so a note never inherits from the note before it.
      AudioNote note = base;
      if (n.contains("frequency")) {
        ParseFrequency(n["frequency"], path + "/frequency", note);
      } else if (!root.contains("frequency")) {
        throw ParseError{path, "missing \"frequency\""};
      }
      if (n.contains("duration")) {
        note.duration = Duration(n["duration"], path + "/duration");
      } else if (!root.contains("duration")) {
        throw ParseError{path, "missing \"duration\""};
      }
      if (n.contains("volume")) note.volume = Number(n["volume"], path + "/volume", 0.0f, 1.0f);
      desc.notes.push_back(note);
    }
  }
  // Each duration was checked alone, but several notes within the limit can still add up to more
  // than it.
  if (desc.duration() > kMaxClipSeconds) {
    throw ParseError{hasNotes ? "/notes" : "/duration",
                     "the clip would last " + fmt::format("{:g}", desc.duration()) + " s, more than " +
                         fmt::format("{:g}", kMaxClipSeconds) + " s"};
  }
  return desc;
}

}  // namespace

float AudioClipDesc::duration() const {
  float total = 0.0f;
  for (const AudioNote& n : notes) total += n.duration;
  return total;
}

AudioClipDescResult AudioClipDesc::Parse(std::string_view text, std::string_view source,
                                                std::string_view defaultName) {
  AudioClipDescResult result;
  // With exceptions off, malformed text gives a discarded value instead of a throw.
  json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) {
    result.error = std::string(source) + ": not valid JSON";
    return result;
  }
  try {
    // Assigned only if ParseDesc returns, so a failed parse leaves desc at its defaults and sets
    // only the error.
    result.desc = ParseDesc(root, defaultName);
  } catch (const ParseError& e) {
    // For a source "a.json" with a volume of 2 this reads "a.json: /volume: expected a number from
    // 0 to 1".
    result.error = std::string(source) + ": " + (e.path.empty() ? "/" : e.path) + ": " + e.problem;
  }
  return result;
}

}  // namespace engine
