/*
 * Keeps typed settings in a map in memory and mirrors them to one JSON file. Every read or change
 * of a value takes the mutex and then calls EnsureLoaded(), so the file is parsed by whichever
 * call comes first and later calls see only the map. Load() either fills the map from a valid file
 * or leaves it empty, moving a file it cannot use out of the way. Set() and the delete methods
 * mark the map dirty, and Save() turns the whole map back into text when that mark is set.
 */
#include "engine/storage/Prefs.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using StoredValue = std::variant<int32_t, float, std::string>;

constexpr int kFormatVersion = 1;
// A few switches and ids: far below this; a larger file is not ours.
constexpr size_t kMaxFileBytes = 1024 * 1024;

// JSON has no NaN or infinity (nlohmann writes them as null), so those floats go as words.
json FloatToJson(float value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  // Widening to double is exact, so narrowing it again in FloatFromJson gives back the same float.
  return static_cast<double>(value);
}

// Accepts integer JSON numbers too, so a hand-written {"float": 2} loads as 2.0f. Nothing is
// returned for other words or types, which Parse reports as an error.
std::optional<float> FloatFromJson(const json& value) {
  if (value.is_number()) return static_cast<float>(value.get<double>());
  if (value == "nan") return std::numeric_limits<float>::quiet_NaN();
  if (value == "inf") return std::numeric_limits<float>::infinity();
  if (value == "-inf") return -std::numeric_limits<float>::infinity();
  return std::nullopt;
}

// Each value is {"int": 3}, {"float": 0.5} or {"string": "x"}: the tag keeps 1.0 a float and
// lets a float be NaN.
json ValueToJson(const StoredValue& value) {
  if (const auto* i = std::get_if<int32_t>(&value)) return {{"int", *i}};
  if (const auto* f = std::get_if<float>(&value)) return {{"float", FloatToJson(*f)}};
  return {{"string", std::get<std::string>(value)}};
}

// Returns an empty string on success, otherwise a text that says where the problem lies, such as
// "/values/volume/int: expected an integer". Entries go into `out` as they are read, so after an
// error it may hold the ones before the bad entry and the caller must discard them.
std::string Parse(const std::string& bytes, std::map<std::string, StoredValue, std::less<>>& out) {
  json root;
  try {
    root = json::parse(bytes);
  } catch (const json::exception& e) {
    // Not only syntax: a number beyond a double (1e400) is an out-of-range error.
    return e.what();
  }
  if (!root.is_object()) return "the top level is not an object";
  const auto version = root.find("version");
  if (version == root.end() || !version->is_number_integer()) return "/version: missing";
  // A version other than kFormatVersion is an error like any other, so Load() moves such a file
  // aside instead of reading part of it.
  if (version->get<int64_t>() != kFormatVersion) {
    return "/version: unsupported version " + version->dump();
  }
  const auto values = root.find("values");
  if (values == root.end() || !values->is_object()) return "/values: missing";
  for (const auto& [key, tagged] : values->items()) {
    const std::string where = "/values/" + key;
    // Exactly one member is required, because begin() below takes the first as the type tag. Both
    // {} and {"int": 1, "float": 2} are refused.
    if (!tagged.is_object() || tagged.size() != 1) return where + ": expected one typed value";
    const std::string& type = tagged.begin().key();
    const json& value = tagged.begin().value();
    if (type == "int") {
      if (!value.is_number_integer()) return where + "/int: expected an integer";
      // The parser stores non-negative integers as unsigned, and these are compared as uint64_t
      // first: 18446744073709551615 read as int64_t would turn into -1 and pass. 2147483647 is
      // accepted, 2147483648 is not.
      const bool inRange = value.is_number_unsigned()
                               ? value.get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max())
                               : value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                     value.get<int64_t>() <= std::numeric_limits<int32_t>::max();
      if (!inRange) return where + "/int: out of the 32-bit range";
      out[key] = static_cast<int32_t>(value.get<int64_t>());
    } else if (type == "float") {
      const auto f = FloatFromJson(value);
      if (!f) return where + "/float: expected a number";
      out[key] = *f;
    } else if (type == "string") {
      if (!value.is_string()) return where + "/string: expected a string";
      out[key] = value.get<std::string>();
    } else {
      return where + ": unknown type '" + type + "'";
    }
  }
  return {};
}

// Keeps the unreadable file for a person to look at instead of overwriting it on the next save.
fs::path MoveAside(const fs::path& file, std::error_code& ec) {
  // The new name stays in the same folder, so the rename does not cross file systems. At second
  // 100, "prefs.json" becomes "prefs.json.corrupt-100", or "prefs.json.corrupt-100-1" if that name
  // is taken.
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
  const std::string stem = file.string() + ".corrupt-" + std::to_string(seconds);
  fs::path target = stem;
  for (int n = 1; fs::exists(target, ec) && n < 1000; ++n) target = stem + "-" + std::to_string(n);
  // The rename sets `ec` anew, so the caller sees its outcome and not that of the exists() checks.
  fs::rename(file, target, ec);
  return target;
}

// Guards the gDefault pointer only; the values inside a store have their own mutex.
std::mutex gDefaultMutex;
std::unique_ptr<Prefs> gDefault;

}  // namespace

Prefs::Prefs(fs::path file) : _file(std::move(file)) {}

Prefs::~Prefs() = default;

Prefs& Prefs::Default() {
  std::lock_guard lock(gDefaultMutex);
  // Made under the lock, so threads racing on the first call share one store. The data folder is
  // asked for only here, and later calls keep the path found then.
  if (!gDefault) gDefault = std::make_unique<Prefs>(DataFolder::Path() / kFileName);
  return *gDefault;
}

void Prefs::ResetDefaultForTests() {
  std::lock_guard lock(gDefaultMutex);
  gDefault.reset();
}

// The caller must hold _mutex. The flag is set before loading, so a load that fails is not tried
// again and the store carries on empty.
void Prefs::EnsureLoaded() const {
  if (_loaded) return;
  _loaded = true;
  Load();
}

void Prefs::Load() const {
  RemoveStaleTemporaries(_file);
  const ReadResult read = ReadFile(_file, {kMaxFileBytes});
  // A missing file is a normal first run: the map stays empty and nothing is logged or moved.
  if (read.notFound) return;
  std::string problem;
  if (!read.ok()) {
    problem = read.error;
  } else {
    problem = Parse(*read.bytes, _values);
    // Drops the entries Parse stored before it met the error, so a file counts as a whole or not
    // at all.
    if (!problem.empty()) _values.clear();
  }
  if (problem.empty()) return;
  std::error_code ec;
  // _dirty stays false here, so Save() writes no new file until some value changes.
  const fs::path aside = MoveAside(_file, ec);
  if (ec) {
    Log::Error("Prefs: '" + _file.string() + "' cannot be read (" + problem +
               ") nor moved aside (" + ec.message() + "); starting with no stored settings");
  } else {
    Log::Error("Prefs: '" + _file.string() + "' cannot be read (" + problem + "); moved to '" +
               aside.string() + "', starting with no stored settings");
  }
}

template <class T>
T Prefs::Get(std::string_view key, T defaultValue) const {
  // The value is copied out while the lock is held, so the result does not depend on later
  // changes. No conversion takes place: after SetInt("a", 3), GetFloat("a", 0.5f) returns 0.5f.
  std::lock_guard lock(_mutex);
  EnsureLoaded();
  const auto it = _values.find(key);
  if (it == _values.end()) return defaultValue;
  const T* value = std::get_if<T>(&it->second);
  return value ? *value : defaultValue;
}

void Prefs::Set(std::string_view key, Value value) {
  std::lock_guard lock(_mutex);
  EnsureLoaded();
  // Replacing a value may also change its type. The store becomes dirty even when the new value
  // equals the old one.
  const auto it = _values.find(key);
  if (it == _values.end()) {
    _values.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
  _dirty = true;
}

void Prefs::SetInt(std::string_view key, int32_t value) { Set(key, value); }
int32_t Prefs::GetInt(std::string_view key, int32_t defaultValue) const { return Get(key, defaultValue); }
void Prefs::SetFloat(std::string_view key, float value) { Set(key, value); }
float Prefs::GetFloat(std::string_view key, float defaultValue) const { return Get(key, defaultValue); }
void Prefs::SetString(std::string_view key, std::string value) { Set(key, std::move(value)); }
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
  return Get(key, std::string(defaultValue));
}

// True for a value of any type, so a getter of another type can still return its default for this
// key.
bool Prefs::HasKey(std::string_view key) const {
  std::lock_guard lock(_mutex);
  EnsureLoaded();
  return _values.find(key) != _values.end();
}

void Prefs::DeleteKey(std::string_view key) {
  std::lock_guard lock(_mutex);
  EnsureLoaded();
  const auto it = _values.find(key);
  // Deleting a missing key leaves _dirty alone, so it causes no write.
  if (it == _values.end()) return;
  _values.erase(it);
  _dirty = true;
}

void Prefs::DeleteAll() {
  std::lock_guard lock(_mutex);
  EnsureLoaded();
  if (_values.empty()) return;
  _values.clear();
  _dirty = true;
}

WriteResult Prefs::Save() {
  std::lock_guard lock(_mutex);
  EnsureLoaded();
  if (!_dirty) return {};
  // Must start as an object: a default json is null, and an empty store would then be written as
  // "values": null, which Parse refuses.
  json values = json::object();
  for (const auto& [key, value] : _values) values[key] = ValueToJson(value);
  const json root = {{"version", kFormatVersion}, {"values", std::move(values)}};
  // With the default error handler dump() would throw on invalid UTF-8; replace keeps Save() from
  // failing on such a string.
  const std::string text = root.dump(2, ' ', false, json::error_handler_t::replace) + "\n";

  std::error_code ec;
  // The error code is not checked here, because a folder that could not be made shows up as a
  // failure of the write below.
  if (_file.has_parent_path()) fs::create_directories(_file.parent_path(), ec);
  // Held under the lock so that two saves cannot land out of order.
  WriteResult result = AtomicWriteFile(_file, text);
  if (result) {
    _dirty = false;
  } else {
    Log::Error("Prefs: settings not saved: " + result.error);
  }
  return result;
}

}  // namespace engine
