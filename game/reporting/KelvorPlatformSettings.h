#pragma once
// Where the in-game reporters post and who they say they are. Read at start-up from
// <content>/platform.json, overridden key by key by <data folder>/platform.json, and the server
// by the command line's --event-server URL. The authorization key is never written to a log.
// Main thread only.
#include <filesystem>
#include <string>

namespace KelvorCore::Scripts {

struct KelvorPlatformSources {
  // Holds the shipped platform.json; empty for none.
  std::filesystem::path contentFolder;
  // May hold a platform.json of this install (the deployed key, a test server); empty for none.
  std::filesystem::path dataFolder;
  // --event-server URL; empty when not given.
  std::string eventServerOverride;
};

struct KelvorPlatformSettings {
  static constexpr const char* kFileName = "platform.json";

  // "https://host[:port][/prefix]" without a trailing slash; the reporters append their paths.
  // Empty: nothing is posted.
  std::string eventServer;
  std::string appId;
  std::string authorizationKey;
  // The ad mediation package's application key (the ads manager's default). Never logged.
  std::string adsAppKey;

  // Reads the layers. A missing shipped file, a file that is not a JSON object, a value of the
  // wrong type or a server address that is not a plain https://host[:port][/path] (no user name
  // or password, no query or fragment, at most 2048 characters) is logged as an error naming the
  // file and key, never quoting the address, and that value is left out; the other values still
  // count.
  static KelvorPlatformSettings Load(const KelvorPlatformSources& sources);

  // What the app calls once at start-up, before the game scene loads: Load, then make the result
  // Current().
  static void Configure(const KelvorPlatformSources& sources);

  // The settings in force (all empty until configured). Transient reference.
  static const KelvorPlatformSettings& Current();
  static void SetCurrent(KelvorPlatformSettings settings);
};

}  // namespace KelvorCore::Scripts
