/*
 * Checks the reporter that measures how long the game holds focus and posts each period as a
 * play-time report. A test creates the component, moves a controlled clock, sends focus or quit
 * messages through the engine and compares the recorded web requests with the exact expected text.
 * Init has to run first, since it stores the player id that the reports carry and starts the first
 * period.
 */
#include "game/reporting/ComManager.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "ReporterContext.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

namespace {

using namespace kv_reporting_test;
using KelvorCore::Scripts::ComManager;

const std::string kUrl = "https://events.test/api/installations/player_play_time";

class ComManagerTest : public ::testing::Test {
 protected:
  ComManager& Create() {
    ComManager& manager = engine::GameObject::Create("Platform").AddComponent<ComManager>();
    manager.Init("app-1", "secret-key");
    return manager;
  }
  std::string StoredId() { return engine::Prefs::Default().GetString("ID"); }
  // The body is compared as text, so field order and the quotes around the milliseconds count. It
  // reads the stored id and must therefore be called after Init has saved one.
  std::string Body(const std::string& milliseconds) {
    return R"({"app_id":"app-1","player_id":")" + StoredId() + R"(","milli_seconds":")" + milliseconds +
           R"(","os_type":"android","version":")" + engine::Application::version() + R"("})";
  }

  ReporterContext ctx;
};

}  // namespace

TEST_F(ComManagerTest, InitMakesAndSavesOnePlayerIdForTheInstall) {
  Create();
  const std::string id = StoredId();
  // The pattern is that of a random (version 4) UUID: the third group starts with 4 and the fourth
  // with 8, 9, a or b.
  EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"))) << id;
  // A second Prefs object reads the file itself, so a value held only in memory would not pass.
  engine::Prefs disk(ctx.folder / engine::Prefs::kFileName);
  EXPECT_EQ(disk.GetString("ID"), id) << "saved at once";
  Create();
  EXPECT_EQ(StoredId(), id);
}

TEST_F(ComManagerTest, LosingFocusReportsTheWholeMillisecondsSinceTheFocusWasGained) {
  Create();
  ReporterContext::Advance(1.5s);
  ctx.engine.SendApplicationFocus(false);
  ctx.engine.SendApplicationFocus(true);
  // 250,999 microseconds are 250.999 ms, and the report must say 250: the fraction is dropped, not
  // rounded. The 1.5 s before it must not be counted again.
  ReporterContext::Advance(std::chrono::microseconds(250999));
  ctx.engine.SendApplicationFocus(false);

  const std::vector<engine::WebRequest> requests = ctx.Requests();
  ASSERT_EQ(requests.size(), 2u);
  for (const engine::WebRequest& request : requests) {
    EXPECT_EQ(request.method, engine::HttpMethod::Post);
    EXPECT_EQ(request.url, kUrl);
    EXPECT_EQ(HeaderList(request), kReportHeaders);
  }
  EXPECT_EQ(requests[0].body, Body("1500"));
  EXPECT_EQ(requests[1].body, Body("250"));
}

TEST_F(ComManagerTest, TheRemoteSwitchSilencesIt) {
  ASSERT_TRUE(ctx.vendor.remoteConfig().AddLayer("test", R"({"v0_enable_com_manager": false})"));
  Create();
  ReporterContext::Advance(3s);
  ctx.engine.SendApplicationFocus(false);
  ctx.engine.SendApplicationFocus(true);
  ctx.engine.SendApplicationFocus(false);
  EXPECT_TRUE(ctx.Requests().empty());
}

TEST_F(ComManagerTest, FocusNewsBeforeInitIsIgnored) {
  // Without Init there is no app id or key to report with, so the message must pass without a
  // request.
  engine::GameObject::Create("Platform").AddComponent<ComManager>();
  ctx.engine.SendApplicationFocus(false);
  EXPECT_TRUE(ctx.Requests().empty());
}

// Closing the window or the tab, and every headless run, ends with a quit while focused: that
// period is reported as if focus were lost, once.
TEST_F(ComManagerTest, QuittingWhileFocusedReportsTheOpenPeriodOnce) {
  Create();
  ReporterContext::Advance(2s);
  ctx.engine.SendApplicationQuit();
  ASSERT_EQ(ctx.Requests().size(), 1u);
  EXPECT_EQ(ctx.Requests()[0].body, Body("2000"));

  // Focus lost before the quit: that report was sent already, the quit adds none.
  Create();
  ctx.engine.SendApplicationFocus(false);
  // The count is taken after the focus loss, so the check sees only what the quit itself would
  // add.
  const size_t sent = ctx.Requests().size();
  ctx.engine.SendApplicationQuit();
  EXPECT_EQ(ctx.Requests().size(), sent);
}
