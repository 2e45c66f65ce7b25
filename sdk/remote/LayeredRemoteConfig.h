#pragma once
// Remote configuration from JSON files, each a flat object of key to value, layered so that a
// later layer's value for a key replaces an earlier one's. The game uses three: the shipped
// defaults (content/remote_config.json), the data folder's remote_config.json, and the file named
// by --remote-config.
//
// Types are strict: GetInt and GetLong want a JSON integer that fits, GetFloat any number,
// GetBool true or false, GetString a string. A value of another type reads as the default and
// logs one warning for that key for the life of this object, however often it is read. A file
// that is not valid JSON logs an error naming it with the line and column, and none of its
// values are used; the other layers still are.
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "sdk/remote/RemoteConfig.h"

namespace sdk {

struct RemoteConfigSource {
  std::filesystem::path file;
  // A missing file is normal for a layer that only sometimes exists; a missing required file
  // (one the user named) is logged as an error.
  bool required = false;
};

class LayeredRemoteConfig : public RemoteConfig {
 public:
  // Reads `sources` now, lowest priority first. The values count as fetched `fetchDelaySeconds`
  // of Tick time later (at once when 0), which lets tests see reads made before the fetch.
  explicit LayeredRemoteConfig(const std::vector<RemoteConfigSource>& sources = {},
                               float fetchDelaySeconds = 0.0f);
  ~LayeredRemoteConfig() override;
  LayeredRemoteConfig(const LayeredRemoteConfig&) = delete;
  LayeredRemoteConfig& operator=(const LayeredRemoteConfig&) = delete;

  // Puts a layer from JSON text above all others; `sourceName` names it in messages. Returns
  // false (and logs) when the text is malformed, in which case nothing changes.
  bool AddLayer(std::string_view sourceName, std::string_view jsonText);

  // Advances the simulated fetch by `unscaledDeltaSeconds`. The Sdk calls it every frame.
  void Tick(float unscaledDeltaSeconds);

  bool IsFetched() const override;
  int32_t GetInt(std::string_view key, int32_t defaultValue) override;
  int64_t GetLong(std::string_view key, int64_t defaultValue) override;
  float GetFloat(std::string_view key, float defaultValue) override;
  bool GetBool(std::string_view key, bool defaultValue) override;
  std::string GetString(std::string_view key, std::string_view defaultValue) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace sdk
