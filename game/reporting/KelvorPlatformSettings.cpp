#include "game/reporting/KelvorPlatformSettings.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/storage/FileIO.h"

namespace KelvorCore::Scripts {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr std::string_view kTag = "PlatformSettings: ";

// Why `address` cannot be the event server, or empty when it can. The server receives the
// authorization key in every request, so nothing but verified HTTPS will do.
std::string CheckServer(std::string& address) {
  while (!address.empty() && address.back() == '/') address.pop_back();
  constexpr std::string_view scheme = "https://";
  if (address.rfind(scheme, 0) != 0) return "expected an https:// address";
  if (address.size() == scheme.size() || address[scheme.size()] == '/') return "the address names no host";
  const bool clean = std::none_of(address.begin(), address.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
  if (!clean) return "the address contains spaces or control characters";
  return {};
}

void ReadLayer(const fs::path& file, bool required, KelvorPlatformSettings& settings) {
  const engine::ReadResult read = engine::ReadFile(file);
  if (!read.ok()) {
    if (required || !read.notFound) engine::Log::Error(std::string(kTag) + read.error);
    return;
  }
  json root;
  try {
    root = json::parse(*read.bytes);
  } catch (const json::parse_error& e) {
    engine::Log::Error(std::string(kTag) + file.string() + ": " + e.what());
    return;
  }
  if (!root.is_object()) {
    engine::Log::Error(std::string(kTag) + file.string() + ": expected a JSON object");
    return;
  }
  const std::string where = std::string(kTag) + file.string() + ": /";
  for (const auto& [key, value] : root.items()) {
    std::string* field = key == "eventServer"        ? &settings.eventServer
                         : key == "appId"            ? &settings.appId
                         : key == "authorizationKey" ? &settings.authorizationKey
                         : key == "adsAppKey"        ? &settings.adsAppKey
                                                     : nullptr;
    if (field == nullptr) {
      engine::Log::Warning(where + key + ": unknown setting, ignored");
      continue;
    }
    if (!value.is_string()) {
      // The value itself stays out of the message: it may be the key.
      engine::Log::Error(where + key + ": expected a string");
      continue;
    }
    std::string text = value.get<std::string>();
    if (field == &settings.eventServer && !text.empty()) {
      if (std::string problem = CheckServer(text); !problem.empty()) {
        engine::Log::Error(where + key + ": " + problem);
        continue;
      }
    }
    *field = std::move(text);
  }
}

KelvorPlatformSettings& CurrentSettings() {
  static KelvorPlatformSettings current;
  return current;
}

}  // namespace

KelvorPlatformSettings KelvorPlatformSettings::Load(const KelvorPlatformSources& sources) {
  KelvorPlatformSettings settings;
  if (!sources.contentFolder.empty()) ReadLayer(sources.contentFolder / kFileName, true, settings);
  if (!sources.dataFolder.empty()) ReadLayer(sources.dataFolder / kFileName, false, settings);
  if (!sources.eventServerOverride.empty()) {
    std::string address = sources.eventServerOverride;
    if (std::string problem = CheckServer(address); !problem.empty()) {
      engine::Log::Error(std::string(kTag) + "--event-server: " + problem);
    } else {
      settings.eventServer = std::move(address);
    }
  }
  return settings;
}

void KelvorPlatformSettings::Configure(const KelvorPlatformSources& sources) {
  SetCurrent(Load(sources));
  const KelvorPlatformSettings& current = Current();
  engine::Log::Info(std::string(kTag) + (current.eventServer.empty() ? "no event server; in-game events are not posted"
                                                                     : "events go to " + current.eventServer));
}

const KelvorPlatformSettings& KelvorPlatformSettings::Current() { return CurrentSettings(); }

void KelvorPlatformSettings::SetCurrent(KelvorPlatformSettings settings) { CurrentSettings() = std::move(settings); }

}  // namespace KelvorCore::Scripts
