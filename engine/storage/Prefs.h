#pragma once
// Stored settings: a small key-value store of ints, floats and strings kept in one JSON file
// ("prefs.json" in the data folder for the default store). The file is read on first use and
// written only by Save(), atomically, so call Save() after important changes and at quit.
// Every value keeps its type in the file; reading a key with another type gives the default.
// Safe to call from any thread.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

#include "engine/storage/FileIO.h"

namespace engine {

class Prefs {
 public:
  static constexpr const char* kFileName = "prefs.json";

  // A store kept in `file`; nothing is read until first use. The folder is created on Save().
  explicit Prefs(std::filesystem::path file);
  // Does not save: unsaved changes are dropped, as after a crash.
  ~Prefs();
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  // The process-wide store in DataFolder::Path(), made on first call. Lives until exit.
  static Prefs& Default();
  // Drops the default store without saving; the next Default() opens the current data folder.
  // References obtained earlier dangle afterwards.
  static void ResetDefaultForTests();

  void SetInt(std::string_view key, int32_t value);
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
  void SetFloat(std::string_view key, float value);
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  // Strings are UTF-8 text; invalid sequences are written to the file as U+FFFD.
  void SetString(std::string_view key, std::string value);
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes every value to the file if anything changed since the last successful save. A
  // failure is logged and returned; the values stay in memory and the next Save() tries again.
  WriteResult Save();

  const std::filesystem::path& file() const { return _file; }

 private:
  using Value = std::variant<int32_t, float, std::string>;

  void EnsureLoaded() const;
  void Load() const;
  template <class T>
  T Get(std::string_view key, T defaultValue) const;
  void Set(std::string_view key, Value value);

  const std::filesystem::path _file;
  mutable std::mutex _mutex;
  mutable std::map<std::string, Value, std::less<>> _values;
  mutable bool _loaded = false;
  bool _dirty = false;
};

}  // namespace engine
