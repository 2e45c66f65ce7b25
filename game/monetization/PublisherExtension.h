#pragma once
// Typed reads of remote settings. The first read of a key (per type) asks the remote package and
// keeps its answer for the rest of the run, whatever defaults later reads pass: a value that
// arrives after that first read is never seen. A key with no text never reaches the package and
// reads as the given default. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

namespace sdk {
class RemoteConfig;
}

namespace Game::GenericSystems::MonetizationSystems {

class PublisherExtension {
 public:
  PublisherExtension() = delete;

  static std::string GetRemoteString(std::string_view key, std::string_view defaultValue);
  static float GetRemoteFloat(std::string_view key, float defaultValue);
  static int32_t GetRemoteInt(std::string_view key, int32_t defaultValue);
  static int64_t GetRemoteLong(std::string_view key, int64_t defaultValue);
  static bool GetRemoteBool(std::string_view key, bool defaultValue);

  // For numbers the game cannot survive out of range (a delay that never ends, a negative
  // speed): the remote value clamped to [minimum, maximum] (NaN reads as the default), with one
  // warning naming the key the first time it is out of range.
  static float GetRemoteFloatInRange(std::string_view key, float defaultValue, float minimum, float maximum);

  // The package asked is the running Sdk's remote configuration. While no Sdk runs, reads answer
  // their default and cache nothing, so the first read after the Sdk starts still asks it.
  // Tests may name another package (not owned; nullptr goes back to the Sdk's).
  static void SetRemoteConfigForTests(sdk::RemoteConfig* config);
  // Empties the five caches and the warnings given, and drops the test package.
  static void ResetForTests();
};

}  // namespace Game::GenericSystems::MonetizationSystems
