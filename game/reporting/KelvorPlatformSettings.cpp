/*
 * Builds the settings from up to three layers and holds the one set in force. Load starts from
 * empty strings, lets ReadLayer lay the shipped file and then the install's file over them, and
 * applies the command-line server last, so a later layer wins for each key it holds. A non-empty
 * server address from either source must pass CheckServer before it is stored. Load itself changes
 * nothing shared; only SetCurrent, which Configure calls, replaces what Current returns.
 */
#include "game/reporting/KelvorPlatformSettings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <system_error>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/storage/FileIO.h"

namespace KelvorCore::Scripts {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr std::string_view kTag = "PlatformSettings: ";
// Three short strings; anything near this is not a settings file.
constexpr size_t kMaxFileBytes = 64 * 1024;

// Longer than any real server address; a longer one would be copied into every request.
constexpr size_t kMaxAddressLength = 2048;

// Takes unsigned char because std::isalnum is undefined for the negative values a plain char may
// hold.
bool IsHostCharacter(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.'; }

// Unreserved characters, percent escapes and the sub-delimiters RFC 3986 allows in a path; no
// '@', '?' or '#', which would move the host or swallow the path the reporters append.
bool IsPathCharacter(unsigned char c) {
  return std::isalnum(c) || std::string_view("-._~%!$&'()*+,;=:/").find(static_cast<char>(c)) != std::string_view::npos;
}

// Why `address` cannot be the event server, or empty when it can; on success `address` is
// normalized (lower-case scheme and host, no trailing slash). The server receives the
// authorization key in every request, so nothing but a plain verified https://host[:port][/path]
// will do. No message quotes the address: it may hold a password.
std::string CheckServer(std::string& address) {
  if (address.size() > kMaxAddressLength) {
    return "the address is longer than " + std::to_string(kMaxAddressLength) + " characters";
  }
  // Bytes from 0x7f up fail too, so a non-ASCII host name is refused here and the std::tolower
  // calls below meet only ASCII.
  const bool clean = std::none_of(address.begin(), address.end(), [](unsigned char c) { return c <= ' ' || c >= 0x7f; });
  if (!clean) return "the address contains spaces or control characters";
  constexpr std::string_view scheme = "https://";
  if (address.size() < scheme.size() ||
      !std::equal(scheme.begin(), scheme.end(), address.begin(), [](char a, char b) { return a == std::tolower(b); })) {
    return "expected an https:// address";
  }
  // This view and those cut from it point into `address`, so `address` may be overwritten only
  // after the normalized copy is complete.
  const std::string_view rest = std::string_view(address).substr(scheme.size());
  // Cutting at '?' and '#' as well as '/' puts a query that directly follows the host into `path`,
  // where it is refused below. With none of the three, find_first_of gives npos and std::min turns
  // it into the full length. "Host:8443/api/" splits into "Host:8443" and "/api/".
  const size_t authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
  const std::string_view authority = rest.substr(0, authorityEnd);
  std::string_view path = rest.substr(authorityEnd);
  if (authority.find('@') != std::string_view::npos) return "the address must not hold a user name or password";
  if (path.find_first_of("?#") != std::string_view::npos) return "the address must not hold a query or a fragment";
  std::string_view host = authority;
  std::string_view port;
  // A bracketed IPv6 host contains colons itself, so it is split at the closing bracket instead of
  // the first colon: "[::1]:8443" gives host "[::1]" and port ":8443".
  if (!host.empty() && host.front() == '[') {
    const size_t close = host.find(']');
    if (close == std::string_view::npos) return "the address names no valid host";
    const std::string_view inside = host.substr(1, close - 1);
    if (inside.empty() || !std::all_of(inside.begin(), inside.end(), [](unsigned char c) { return std::isxdigit(c) || c == ':' || c == '.'; })) {
      return "the address names no valid host";
    }
    port = host.substr(close + 1);
    host = host.substr(0, close + 1);
    if (!port.empty() && port.front() != ':') return "the address names no valid host";
  } else if (const size_t colon = host.find(':'); colon != std::string_view::npos) {
    // `port` keeps its colon, so empty means no port was given and the text can be appended
    // unchanged later.
    port = host.substr(colon);
    host = host.substr(0, colon);
  }
  if (host.empty()) return "the address names no host";
  if (host.front() != '[' && !std::all_of(host.begin(), host.end(), [](unsigned char c) { return IsHostCharacter(c); })) {
    return "the address names no valid host";
  }
  if (!port.empty()) {
    const std::string_view digits = port.substr(1);
    int number = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // from_chars stops quietly at the first character that is not a digit, hence the test of
    // `end`: "80a" yields 80 with `end` at the 'a'. A lone ":" leaves no digits, and "-1" parses
    // but fails the range.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || number < 1 || number > 65535) {
      return "the address names no valid port";
    }
  }
  if (!std::all_of(path.begin(), path.end(), [](unsigned char c) { return IsPathCharacter(c); })) {
    return "the address's path holds characters an address cannot";
  }
  while (!path.empty() && path.back() == '/') path.remove_suffix(1);
  std::string normalized(scheme);
  // `host` is a prefix of `authority` in both branches, so this copies exactly the host. Port and
  // path follow unchanged, because the case of a path can matter to a server.
  for (char c : authority.substr(0, host.size())) normalized += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  normalized += port;
  normalized += path;
  address = std::move(normalized);
  return {};
}

// Lays one file over `settings`. A key that is absent or refused keeps the value of the layer
// before, while an empty string replaces it, so an install can turn off a shipped server with an
// empty eventServer.
void ReadLayer(const fs::path& file, bool required, KelvorPlatformSettings& settings) {
  const engine::ReadResult read = engine::ReadFile(file, {kMaxFileBytes});
  if (!read.ok()) {
    // Only an optional file that does not exist stays silent; other read errors are logged for
    // both layers.
    if (required || !read.notFound) engine::Log::Error(std::string(kTag) + read.error);
    return;
  }
  json root;
  try {
    root = json::parse(*read.bytes);
  } catch (const json::exception& e) {  // syntax, and numbers beyond a double
    engine::Log::Error(std::string(kTag) + file.string() + ": " + e.what());
    return;
  }
  if (!root.is_object()) {
    engine::Log::Error(std::string(kTag) + file.string() + ": expected a JSON object");
    return;
  }
  const std::string where = std::string(kTag) + file.string() + ": /";
  for (const auto& [key, value] : root.items()) {
    // The key selects the member to write, so the type check and the assignment below are written
    // once for all settings.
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
      // CheckServer also rewrites `text`, so the normalized address is what gets stored.
      if (std::string problem = CheckServer(text); !problem.empty()) {
        engine::Log::Error(where + key + ": " + problem);
        continue;
      }
    }
    *field = std::move(text);
  }
}

// A function-local static is built on first use, so Current works before Configure has run and
// does not depend on the initialization order of other globals.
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
    // Copied because CheckServer rewrites its argument and the sources are const. A refused
    // override leaves the server the files gave.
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

// Assigns into the same object, so a reference obtained from Current stays valid but then shows
// the new values.
void KelvorPlatformSettings::SetCurrent(KelvorPlatformSettings settings) { CurrentSettings() = std::move(settings); }

}  // namespace KelvorCore::Scripts
