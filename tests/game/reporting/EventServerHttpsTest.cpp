// Both reporters against a real HTTPS server through the engine's libcurl client, as the game
// posts them.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <regex>
#include <thread>

#include "LocalEventServer.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/NetService.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"
#include "game/monetization/PublisherEvents.h"
#include "game/monetization/PublisherExtension.h"
#include "game/reporting/KelvorInGameEventManager.h"
#include "game/reporting/KelvorPlatformManager.h"
#include "game/reporting/KelvorPlatformSettings.h"
#include "game/reporting/detail/ReportingClock.h"
#include "sdk/Sdk.h"
#include "sdk/TempFolder.h"

namespace {

using namespace std::chrono_literals;
using namespace kv_reporting_test;
using engine::LogCapture;
using KelvorCore::Scripts::KelvorInGameEventManager;
using KelvorCore::Scripts::KelvorPlatformManager;
using KelvorCore::Scripts::KelvorPlatformSettings;
using KelvorCore::Scripts::KelvorPlatformSources;
using Game::GenericSystems::MonetizationSystems::PublisherEvents;
using Game::GenericSystems::MonetizationSystems::PublisherExtension;

// The same value is written to the data folder's settings, expected in each Authorization header
// and searched for in the log.
constexpr const char* kKey = "c2VjcmV0OmtleQ==";
// Seven fractional digits are required, as the reporters write times in steps of 100 nanoseconds.
const std::string kUtcTime = R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{7}Z)";

class EventServerHttpsTest : public ::testing::Test {
 protected:
  // The folder override and the resets come first, so state left by an earlier test cannot leak
  // in. The settings, the web client and the Sdk service are in place before the platform manager
  // is added.
  void SetUp() override {
    engine::DataFolder::SetOverride(data.path());
    engine::Prefs::ResetDefaultForTests();
    PublisherExtension::ResetForTests();
    PublisherEvents::ResetForTests();
    KelvorInGameEventManager::ResetForTests();
    // The way the app configures the reporters: the shipped file, the data folder's deployed key,
    // and --event-server pointing at this test's server.
    content.Write("platform.json", R"({"eventServer": "https://events.kelvor.invalid", "appId": "kelvor-runner"})");
    data.Write("platform.json", std::string(R"({"authorizationKey": ")") + kKey + R"("})");
    // The shipped address ends in .invalid, a name reserved never to resolve, so reports can
    // arrive only if the server address given here takes precedence.
    KelvorPlatformSettings::Configure({content.path(), data.path(), server.Address()});
    engine::CurlWebClientSettings web;
    // The server's certificate comes from the test's own authority, which the client has to be
    // told about for the TLS handshake to succeed.
    web.caBundlePath = pki.caFile.string();
    engine.EmplaceService<engine::NetService>(web);
    engine.EmplaceService<sdk::Sdk>();
    engine::GameObject::Create("Platform").AddComponent<KelvorPlatformManager>();
  }
  // The reporters and settings keep static state that outlives the fixture, so it is put back here
  // while the engine member still exists.
  void TearDown() override {
    KelvorInGameEventManager::ResetForTests();
    KelvorPlatformSettings::SetCurrent({});
    PublisherExtension::ResetForTests();
    engine::Prefs::ResetDefaultForTests();
    engine::DataFolder::ResetForTests();
  }

  // Plays frames, with a little real time for the transfers, until the server holds `count`.
  bool PlayUntilReceived(size_t count) {
    // The limit is real time, not game time: each round plays 0.02 s of game but sleeps only about
    // 1 ms. A lost report thus ends in false after a minute instead of hanging.
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < end) {
      if (server.Received().size() >= count) return true;
      engine.Tick(0.02f);
      std::this_thread::sleep_for(1ms);
    }
    return false;
  }

  static void ExpectReportHeaders(const PostedReport& report) {
    EXPECT_EQ(report.Header("Authorization"), std::string("Basic ") + kKey);
    EXPECT_EQ(report.Header("Content-Type"), "application/json");
    EXPECT_EQ(report.Header("Accept"), "*/*");
  }

  // Members are destroyed in reverse order, which matters here: the engine goes first, while the
  // folders and the server still exist, and the server goes before the certificates it was built
  // with. The log capture is created first and so covers the whole fixture.
  LogCapture capture;
  engine::testing::TestPki pki;
  LocalEventServer server{pki};
  sdk::testing::TempFolder content;
  sdk::testing::TempFolder data;
  engine::Engine engine;
};

}  // namespace

// Each step waits for its report before the next begins, which fixes the order of arrival: the
// level batch, the play time, then the batch sent at quit.
TEST_F(EventServerHttpsTest, LevelEventsPlayTimeAndTheLastBatchAtQuitArriveAsPosted) {
  PublisherEvents::LevelStarted(1);
  PublisherEvents::LevelCompleted(1);
  // This event is never finished by the test. It must be absent from the first batch and appear in
  // the last one, closed by the quit.
  KelvorInGameEventManager::EventStarted("session", "first run");
  ASSERT_TRUE(PlayUntilReceived(1));
  // Losing focus sends the play time now, so the quit has no open period left and adds only the
  // event batch.
  engine.SendApplicationFocus(false);
  ASSERT_TRUE(PlayUntilReceived(2));
  engine.SendApplicationQuit();
  ASSERT_TRUE(PlayUntilReceived(3));

  const std::vector<PostedReport> received = server.Received();
  // The wait accepts more reports than asked for, so the exact number is checked here.
  ASSERT_EQ(received.size(), 3u);
  for (const PostedReport& report : received) ExpectReportHeaders(report);
  const std::string playerId = engine::Prefs::Default().GetString("ID");

  EXPECT_EQ(received[0].path, "/api/installations/level_event_occured");
  const nlohmann::json batch = nlohmann::json::parse(received[0].body);
  EXPECT_EQ(batch["AppId"], "kelvor-runner");
  EXPECT_EQ(batch["UserId"], playerId);
  EXPECT_EQ(batch["Level"], 1);
  ASSERT_EQ(batch["OneTimeEvents"].size(), 2u);
  // The field between the name and the time is empty, which puts two separators side by side. The
  // second group captures the time for its own check.
  const std::regex levelRecord(R"((level_started|level_completed)#!!##!!#(.*)#!!#)");
  std::smatch parts;
  for (const auto& record : batch["OneTimeEvents"]) {
    const std::string text = record.get<std::string>();
    ASSERT_TRUE(std::regex_match(text, parts, levelRecord)) << text;
    EXPECT_TRUE(std::regex_match(parts[2].str(), std::regex(kUtcTime))) << text;
  }
  EXPECT_EQ(batch["SpanningEvents"], nlohmann::json::array());

  EXPECT_EQ(received[1].path, "/api/installations/player_play_time");
  const nlohmann::json playTime = nlohmann::json::parse(received[1].body);
  EXPECT_EQ(playTime["app_id"], "kelvor-runner");
  EXPECT_EQ(playTime["player_id"], playerId);
  // Real time passes in this test, so only the form of the number can be checked, not its value.
  EXPECT_TRUE(std::regex_match(playTime["milli_seconds"].get<std::string>(), std::regex(R"(\d+)")));
  EXPECT_EQ(playTime["os_type"], "android");
  EXPECT_EQ(playTime["version"], engine::Application::version());

  EXPECT_EQ(received[2].path, "/api/installations/level_event_occured");
  const nlohmann::json last = nlohmann::json::parse(received[2].body);
  ASSERT_EQ(last["SpanningEvents"].size(), 1u);
  const std::string closed = last["SpanningEvents"][0].get<std::string>();
  // The fields are name, start value, start time, end value, end time, start detail and end
  // detail. The start detail was not given and stays empty, while the quit fills in both end
  // texts.
  EXPECT_TRUE(std::regex_match(closed, std::regex("session#!!#first run#!!#" + kUtcTime + "#!!#OnApplicationQuit#!!#" +
                                                  kUtcTime + "#!!##!!#From ComManager")))
      << closed;

  // The log is searched last, after all three reports have been sent, so the sending of each is
  // covered.
  for (const engine::LogEntry& entry : capture.Entries()) {
    EXPECT_EQ(entry.message.find(kKey), std::string::npos) << "the key reached the log: " << entry.message;
  }
}
