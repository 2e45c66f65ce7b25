#pragma once
// The remote-configuration package: typed values by key, each read with a default that is
// answered whenever the package has no usable value (unknown key, a value of another type, or
// values not fetched yet). Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

namespace sdk {

class RemoteConfig {
 public:
  virtual ~RemoteConfig() = default;

  // True once the package holds its configuration; reads before that answer the defaults.
  virtual bool IsFetched() const = 0;

  virtual int32_t GetInt(std::string_view key, int32_t defaultValue) = 0;
  virtual int64_t GetLong(std::string_view key, int64_t defaultValue) = 0;
  virtual float GetFloat(std::string_view key, float defaultValue) = 0;
  virtual bool GetBool(std::string_view key, bool defaultValue) = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue) = 0;
};

}  // namespace sdk
