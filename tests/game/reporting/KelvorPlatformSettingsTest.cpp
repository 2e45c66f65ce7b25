#include "game/reporting/KelvorPlatformSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "sdk/TempFolder.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using KelvorCore::Scripts::KelvorPlatformSettings;
using KelvorCore::Scripts::KelvorPlatformSources;
using sdk::testing::TempFolder;

constexpr const char* kShipped =
    R"({"eventServer": "https://events.example/", "appId": "kelvor", "authorizationKey": ""})";

bool AnyLineContains(const LogCapture& capture, const std::string& text) {
  for (const engine::LogEntry& entry : capture.Entries()) {
    if (entry.message.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

TEST(KelvorPlatformSettings, TheDataFolderAndTheCommandLineOverrideTheShippedValues) {
  TempFolder content;
  TempFolder data;
  content.Write("platform.json", kShipped);
  LogCapture capture;

  KelvorPlatformSettings settings = KelvorPlatformSettings::Load({content.path(), data.path(), ""});
  EXPECT_EQ(settings.eventServer, "https://events.example");
  EXPECT_EQ(settings.appId, "kelvor");
  EXPECT_EQ(settings.authorizationKey, "");
  EXPECT_EQ(capture.Count(LogLevel::Error) + capture.Count(LogLevel::Warning), 0u) << "no data-folder file is normal";

  data.Write("platform.json", R"({"authorizationKey": "deployed-key", "eventServer": "https://staging.example:8443/v2"})");
  settings = KelvorPlatformSettings::Load({content.path(), data.path(), ""});
  EXPECT_EQ(settings.eventServer, "https://staging.example:8443/v2");
  EXPECT_EQ(settings.appId, "kelvor");
  EXPECT_EQ(settings.authorizationKey, "deployed-key");

  settings = KelvorPlatformSettings::Load({content.path(), data.path(), "https://127.0.0.1:9000//"});
  EXPECT_EQ(settings.eventServer, "https://127.0.0.1:9000");
  EXPECT_EQ(capture.Count(LogLevel::Error) + capture.Count(LogLevel::Warning), 0u);
}

TEST(KelvorPlatformSettings, BadValuesAreReportedAndLeftOutWithoutQuotingThem) {
  TempFolder content;
  content.Write("platform.json", kShipped);
  const struct {
    const char* name;
    const char* dataFile;  // null: no file
    const char* commandLine;
    const char* message;
    LogLevel level;
    const char* server;
  } cases[] = {
      {"plain http", R"({"eventServer": "http://events.example"})", "", "/eventServer: expected an https:// address",
       LogLevel::Error, "https://events.example"},
      {"no host", R"({"eventServer": "https:///api"})", "", "/eventServer: the address names no host", LogLevel::Error,
       "https://events.example"},
      {"line break", "{\"eventServer\": \"https://a.example\\r\\nX: y\"}", "", "spaces or control characters",
       LogLevel::Error, "https://events.example"},
      {"not a string", R"({"authorizationKey": 987654321})", "", "/authorizationKey: expected a string",
       LogLevel::Error, "https://events.example"},
      {"unknown", R"({"eventserver": "https://x.example"})", "", "/eventserver: unknown setting", LogLevel::Warning,
       "https://events.example"},
      {"malformed", R"({"eventServer": )", "", "parse error", LogLevel::Error, "https://events.example"},
      {"not an object", "[]", "", "expected a JSON object", LogLevel::Error, "https://events.example"},
      {"number beyond a double", R"({"eventServer": "https://x.example", "n": 1e400})", "", "number overflow",
       LogLevel::Error, "https://events.example"},
      {"command line", nullptr, "ftp://events.example", "--event-server: expected an https:// address",
       LogLevel::Error, "https://events.example"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder data;
    if (c.dataFile != nullptr) data.Write("platform.json", c.dataFile);
    LogCapture capture;
    const KelvorPlatformSettings settings = KelvorPlatformSettings::Load({content.path(), data.path(), c.commandLine});
    EXPECT_EQ(settings.eventServer, c.server);
    EXPECT_TRUE(capture.Contains(c.level, c.message));
    EXPECT_FALSE(AnyLineContains(capture, "987654321"));
  }

  LogCapture capture;
  const TempFolder empty;
  KelvorPlatformSettings::Load({empty.path(), {}, ""});
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "platform.json")) << "the shipped file is part of the install";
}

TEST(KelvorPlatformSettings, ConfigureNamesTheServerButNeverTheKey) {
  TempFolder content;
  content.Write("platform.json", R"({"eventServer": "https://events.example", "authorizationKey": "top-secret-42"})");
  LogCapture capture;
  KelvorPlatformSettings::Configure({content.path(), {}, ""});
  EXPECT_EQ(KelvorPlatformSettings::Current().authorizationKey, "top-secret-42");
  EXPECT_TRUE(capture.Contains(LogLevel::Info, "https://events.example"));
  EXPECT_FALSE(AnyLineContains(capture, "top-secret-42"));
  KelvorPlatformSettings::SetCurrent({});
}

TEST(KelvorPlatformSettings, TheShippedFileNamesAnHttpsServer) {
  const char* source = std::getenv("KV_SOURCE_DIR");
  LogCapture capture;
  const KelvorPlatformSettings settings =
      KelvorPlatformSettings::Load({std::filesystem::path(source ? source : ".") / "content", {}, ""});
  EXPECT_EQ(capture.Count(LogLevel::Error) + capture.Count(LogLevel::Warning), 0u) << "set KV_SOURCE_DIR";
  EXPECT_EQ(settings.eventServer.rfind("https://", 0), 0u);
  EXPECT_FALSE(settings.appId.empty());
}

// The address is parsed, not pattern-matched: credentials would be logged and sent, a host behind
// '@' would receive the key, a query or fragment would swallow the reporters' paths, and a huge
// address would be copied into every request. None of the refusals quotes the address.
TEST(KelvorPlatformSettings, TheServerAddressIsParsedAndOnlyAPlainHttpsAddressAccepted) {
  const struct {
    std::string address;
    const char* result;  // the normalized address, or the refusal
  } cases[] = {
      {"https://events.example", "https://events.example"},
      {"HTTPS://Events.Example:8443/v2/", "https://events.example:8443/v2"},
      {"https://127.0.0.1:9", "https://127.0.0.1:9"},
      {"https://[::1]:4433/api", "https://[::1]:4433/api"},
      {"https://user:pw-secret@events.example", "must not hold a user name or password"},
      {"https://127.0.0.1:9@other.host", "must not hold a user name or password"},
      {"https://events.example/api?pw-secret=1", "must not hold a query or a fragment"},
      {"https://events.example#pw-secret", "must not hold a query or a fragment"},
      {"https://events.example:0", "no valid port"},
      {"https://events.example:65536", "no valid port"},
      {"https://events.example:pw-secret", "no valid port"},
      {"https://ev\\ents.example", "no valid host"},
      {"https://[::1", "no valid host"},
      {"https://events.example/a\\b", "characters an address cannot"},
      {"https://events.example/" + std::string(3000, 'a') + "pw-secret", "longer than 2048 characters"},
      {"https://events.example/\xC3\xA9", "spaces or control characters"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address.substr(0, 60));
    LogCapture capture;
    const KelvorPlatformSettings settings = KelvorPlatformSettings::Load({{}, {}, c.address});
    if (std::string(c.result).rfind("https://", 0) == 0) {
      EXPECT_EQ(settings.eventServer, c.result);
      EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
    } else {
      EXPECT_EQ(settings.eventServer, "");
      EXPECT_TRUE(capture.Contains(LogLevel::Error, c.result));
      EXPECT_FALSE(AnyLineContains(capture, "pw-secret"));
      EXPECT_FALSE(AnyLineContains(capture, "other.host"));
    }
  }
}
