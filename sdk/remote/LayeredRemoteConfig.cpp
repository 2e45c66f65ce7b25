/*
 * Merges JSON objects into one map of key to value and answers typed reads from it. The
 * constructor adds the files in order, each overwriting the keys it shares with earlier ones, and
 * later AddLayer calls go on top in the same way. Until the countdown in Tick ends, Find hides the
 * whole map and the getters answer their defaults. After that a getter checks the stored JSON type
 * itself, and a mismatch goes through WrongType, which warns once per key.
 */
#include "sdk/remote/LayeredRemoteConfig.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/FileIO.h"

namespace sdk {

namespace {

using Json = nlohmann::json;

// Value and source are replaced together, so a warning names the layer whose value is actually in
// force.
struct LayerValue {
  Json json;
  std::string source;  // the file or layer name, for messages
};

// A table of a few dozen keys; a file past this is not a settings file.
constexpr size_t kMaxFileBytes = 1024 * 1024;

// nlohmann reports the 1-based byte index of the offending character; its own line/column text
// counts columns from the wrong origin after a newline, so both are worked out here.
std::string Position(std::string_view text, size_t byte) {
  const size_t pos = std::min(byte == 0 ? 0 : byte - 1, text.size());
  const std::string_view before = text.substr(0, pos);
  const size_t line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
  const size_t lastNewline = before.rfind('\n');
  const size_t column = lastNewline == std::string_view::npos ? pos + 1 : pos - lastNewline;
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The reason part of nlohmann's message, without its id and position prefix.
std::string Reason(const Json::exception& e) {
  const std::string what = e.what();
  const size_t column = what.find("column ");
  const size_t colon = column == std::string::npos ? std::string::npos : what.find(": ", column);
  if (colon != std::string::npos) return what.substr(colon + 2);
  const size_t bracket = what.find("] ");
  return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

// Compact one-line text for a warning: 60 bytes stay whole, 61 become the first 60 and "...".
std::string Shown(const Json& value) {
  constexpr size_t kMax = 60;
  std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (text.size() > kMax) text = text.substr(0, kMax) + "...";
  return text;
}

// The unsigned case must come first: nlohmann parses non-negative integers as unsigned, and
// is_number_integer is true for those too. Without the check 9223372036854775808, one past the
// int64_t maximum, would come out negative. A number written as 3.0 is a float to the parser and
// gives nullopt.
std::optional<int64_t> AsInt64(const Json& j) {
  if (j.is_number_unsigned()) {
    const auto u = j.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
    return static_cast<int64_t>(u);
  }
  if (j.is_number_integer()) return j.get<int64_t>();
  return std::nullopt;
}

}  // namespace

struct LayeredRemoteConfig::Impl {
  std::map<std::string, LayerValue, std::less<>> values;  // the top layer's value of each key
  // Keys already warned about. Adding a layer does not clear it, so a key whose value is replaced
  // by another bad one stays silent.
  std::set<std::string, std::less<>> warned;
  float fetchRemaining = 0.0f;
  bool fetched = false;

  void AddFile(const RemoteConfigSource& source) {
    const engine::ReadResult read = engine::ReadFile(source.file, {kMaxFileBytes});
    // Tested before ok(), because an absent optional file is not an error and must pass without a
    // log line.
    if (read.notFound) {
      if (source.required) {
        engine::Log::Error("Remote config: '" + source.file.string() + "' does not exist; its values are not used");
      }
      return;
    }
    if (!read.ok()) {
      engine::Log::Error("Remote config: " + read.error + "; its values are not used");
      return;
    }
    AddLayer(source.file.string(), *read.bytes);
  }

  bool AddLayer(std::string_view sourceName, std::string_view text) {
    // Parsed into a local and checked to be an object before `values` is touched, so a rejected
    // layer leaves the earlier ones intact.
    Json layer;
    try {
      layer = Json::parse(text);
    } catch (const Json::parse_error& e) {
      engine::Log::Error("Remote config: '" + std::string(sourceName) + "' " + Position(text, e.byte) +
                         ": malformed JSON (" + Reason(e) + "); its values are not used");
      return false;
    } catch (const Json::exception& e) {
      // A number beyond a double (1e400) is reported as out of range, not as a syntax error.
      engine::Log::Error("Remote config: '" + std::string(sourceName) + "': " + Reason(e) +
                         "; its values are not used");
      return false;
    }
    if (!layer.is_object()) {
      engine::Log::Error("Remote config: '" + std::string(sourceName) +
                         "' must hold one JSON object of key to value; its values are not used");
      return false;
    }
    for (auto& [key, value] : layer.items()) {
      // A null counts as a value: it replaces the earlier layer's entry, and the getters then
      // report a wrong type and answer the default.
      values.insert_or_assign(key, LayerValue{value, std::string(sourceName)});
    }
    engine::Log::Info("Remote config: read '" + std::string(sourceName) + "' (" + std::to_string(layer.size()) +
                      " keys)");
    return true;
  }

  const LayerValue* Find(std::string_view key) const {
    // Reads before the fetch look the same as unknown keys, so neither logs a warning nor uses up
    // the key's single one.
    if (!fetched) return nullptr;
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
  }

  // Returns `defaultValue` after warning about the key the first time it is misread.
  template <class T>
  T WrongType(std::string_view key, const LayerValue& value, std::string_view expected, T defaultValue) {
    // emplace reports true in `second` only when the key was not in the set yet, which makes the
    // test and the marking one step.
    if (warned.emplace(key).second) {
      engine::Log::Warning("Remote config: \"" + std::string(key) + "\" in '" + value.source + "' is " +
                           Shown(value.json) + ", expected " + std::string(expected) + "; the default is used");
    }
    return defaultValue;
  }
};

LayeredRemoteConfig::LayeredRemoteConfig(const std::vector<RemoteConfigSource>& sources, float fetchDelaySeconds)
    : _impl(std::make_unique<Impl>()) {
  // The files are merged before the first Tick, so the key count it may log includes them. The
  // zero-length Tick marks the values fetched at once when the delay is 0.
  for (const RemoteConfigSource& source : sources) _impl->AddFile(source);
  _impl->fetchRemaining = fetchDelaySeconds;
  Tick(0.0f);
}

LayeredRemoteConfig::~LayeredRemoteConfig() = default;

bool LayeredRemoteConfig::AddLayer(std::string_view sourceName, std::string_view jsonText) {
  return _impl->AddLayer(sourceName, jsonText);
}

void LayeredRemoteConfig::Tick(float unscaledDeltaSeconds) {
  // Fetched is final: later calls do nothing, and a layer added afterwards is visible to the next
  // read.
  if (_impl->fetched) return;
  _impl->fetchRemaining -= unscaledDeltaSeconds;
  // A little slack so that a delay of n whole frames ends on the n-th frame despite float sums.
  if (_impl->fetchRemaining > 1e-5f) return;
  _impl->fetched = true;
  engine::Log::Info("Remote config: fetched (" + std::to_string(_impl->values.size()) + " keys)");
}

bool LayeredRemoteConfig::IsFetched() const { return _impl->fetched; }

int32_t LayeredRemoteConfig::GetInt(std::string_view key, int32_t defaultValue) {
  const LayerValue* v = _impl->Find(key);
  if (v == nullptr) return defaultValue;
  const std::optional<int64_t> i = AsInt64(v->json);
  // The range is tested while the value is still 64 bits wide. 2147483648 passes AsInt64 but is
  // one past the int32_t maximum, so it is treated as a wrong type instead of wrapping.
  if (i && *i >= std::numeric_limits<int32_t>::min() && *i <= std::numeric_limits<int32_t>::max()) {
    return static_cast<int32_t>(*i);
  }
  return _impl->WrongType(key, *v, "a 32-bit integer", defaultValue);
}

int64_t LayeredRemoteConfig::GetLong(std::string_view key, int64_t defaultValue) {
  const LayerValue* v = _impl->Find(key);
  if (v == nullptr) return defaultValue;
  if (const std::optional<int64_t> i = AsInt64(v->json)) return *i;
  return _impl->WrongType(key, *v, "a 64-bit integer", defaultValue);
}

float LayeredRemoteConfig::GetFloat(std::string_view key, float defaultValue) {
  const LayerValue* v = _impl->Find(key);
  if (v == nullptr) return defaultValue;
  // Integers are accepted as well, so 3 reads as 3.0f. Narrowing rounds to the nearest float:
  // 16777217 reads as 16777216.
  if (v->json.is_number()) return static_cast<float>(v->json.get<double>());
  return _impl->WrongType(key, *v, "a number", defaultValue);
}

bool LayeredRemoteConfig::GetBool(std::string_view key, bool defaultValue) {
  const LayerValue* v = _impl->Find(key);
  if (v == nullptr) return defaultValue;
  // No conversion from other types: 0, 1 and "true" in quotes all warn and give the default.
  if (v->json.is_boolean()) return v->json.get<bool>();
  return _impl->WrongType(key, *v, "true or false", defaultValue);
}

std::string LayeredRemoteConfig::GetString(std::string_view key, std::string_view defaultValue) {
  const LayerValue* v = _impl->Find(key);
  if (v == nullptr) return std::string(defaultValue);
  // The caller gets its own copy, which later layers cannot change.
  if (v->json.is_string()) return v->json.get<std::string>();
  return _impl->WrongType(key, *v, "a string", std::string(defaultValue));
}

}  // namespace sdk
