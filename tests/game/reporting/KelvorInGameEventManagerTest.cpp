/*
 * Checks the reporter that gathers game events and posts them in batches. Static calls record
 * one-time events and open or close spanning ones, and a pass of the loop, about once per second
 * of play, sends what is ready as one JSON request. Two times run apart here: Advance moves the
 * clock that stamps and expires events, while Play and Tick run frames, and so passes, without
 * moving it. A test therefore needs an Advance to age an event and a Play to have it sent.
 */
#include "game/reporting/KelvorInGameEventManager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "ReporterContext.h"
#include "engine/core/GameObject.h"
#include "game/reporting/KelvorAnalyticsManager.h"
#include "game/reporting/detail/ReportingClock.h"

namespace {

using namespace kv_reporting_test;
using KelvorCore::Scripts::KelvorAnalyticsManager;
using KelvorCore::Scripts::KelvorInGameEventManager;
using KelvorCore::Scripts::detail::ToUtcText;

const std::string kUrl = "https://events.test/api/installations/level_event_occured";

class KelvorInGameEventManagerTest : public ::testing::Test {
 protected:
  // The player id and the level are read from the stored settings, so both are written before the
  // component is initialised.
  void SetUp() override {
    engine::Prefs::Default().SetString("ID", "player-1");
    engine::Prefs::Default().SetInt("CURRENT_LEVEL", 3);
    engine::GameObject::Create("Platform").AddComponent<KelvorAnalyticsManager>().Init("app-1", "secret-key");
  }

  // The batches posted so far, as parsed JSON.
  std::vector<nlohmann::json> Batches() const {
    std::vector<nlohmann::json> batches;
    for (const engine::WebRequest& request : ctx.Requests()) {
      EXPECT_EQ(request.url, kUrl);
      batches.push_back(nlohmann::json::parse(request.body));
    }
    return batches;
  }

  // Gives the text of an instant relative to the clock's start. Negative offsets are allowed, as
  // the end times of expired events need them.
  static std::string At(duration<double> sinceStart) {
    return ToUtcText(StartInstant() + duration_cast<system_clock::duration>(sinceStart));
  }

  ReporterContext ctx;
};

}  // namespace

// No frame runs between the two calls, so both wait for the same pass. The level was 3 at the
// first event and 4 at the second, and the batch carries a single level, 4.
TEST_F(KelvorInGameEventManagerTest, TwoLevelEventsOfOneFrameGoOutAsOneBatchWithTheLatestLevel) {
  KelvorInGameEventManager::LevelStarted();
  ReporterContext::Advance(0.5s);
  engine::Prefs::Default().SetInt("CURRENT_LEVEL", 4);
  KelvorInGameEventManager::LevelCompleted("won");
  // 1.1 s is just over the one-second wait between passes, enough for one to take place.
  ctx.Play(1.1);

  const std::vector<engine::WebRequest> requests = ctx.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, engine::HttpMethod::Post);
  EXPECT_EQ(requests[0].url, kUrl);
  EXPECT_EQ(HeaderList(requests[0]), kReportHeaders);
  // The text is compared whole, so key order and separators are fixed too. The half second
  // advanced shows in the stamps: .1234567 becomes .6234567.
  EXPECT_EQ(requests[0].body,
            R"({"AppId":"app-1","UserId":"player-1","Level":4,"OneTimeEvents":[)"
            R"("level_started#!!##!!#2024-03-05T06:07:08.1234567Z#!!#",)"
            R"("level_completed#!!#won#!!#2024-03-05T06:07:08.6234567Z#!!#"],"SpanningEvents":[]})");
}

TEST_F(KelvorInGameEventManagerTest, AnIdleReporterLooksOncePerSecondAndPostsNothingWhileEmpty) {
  ctx.Play(3.0);
  EXPECT_TRUE(ctx.Requests().empty());
  KelvorInGameEventManager::EventFinished("never started");
  ctx.Play(2.0);
  EXPECT_TRUE(ctx.Requests().empty()) << "finishing an event that is not open sends nothing";

  // An event recorded just after an idle pass waits for the next one, a second later.
  KelvorInGameEventManager::EventHappened("tutorial", "step 2", "shown");
  int frames = 0;
  // The frame limit keeps the loop from running forever if nothing is posted.
  while (ctx.Requests().empty() && frames < 100) {
    ctx.engine.Tick(0.02f);
    ++frames;
  }
  EXPECT_GE(frames, 1);
  // At 0.02 s a frame, one second is 50 frames; one more is allowed for the frame on which the
  // wait runs out.
  EXPECT_LE(frames, 51);
  ASSERT_EQ(Batches().size(), 1u);
  EXPECT_EQ(Batches()[0]["OneTimeEvents"][0], "tutorial#!!#step 2#!!#2024-03-05T06:07:08.1234567Z#!!#shown");
}

// A second start of an open event changes neither its time nor its texts, so the record keeps
// "first" and "wave 1" from 0 s. The finish at 5 s closes it, and the second finish finds nothing
// open.
TEST_F(KelvorInGameEventManagerTest, ASpanningEventKeepsItsFirstStartAndGoesOutWhenFinished) {
  KelvorInGameEventManager::EventStarted("boss", "first", "wave 1");
  ReporterContext::Advance(2s);
  KelvorInGameEventManager::EventStarted("boss", "second", "wave 2");
  ReporterContext::Advance(3s);
  KelvorInGameEventManager::EventFinished("boss", "beaten", "no damage");
  KelvorInGameEventManager::EventFinished("boss", "again", "");
  ctx.Play(1.1);
  const std::vector<nlohmann::json> batches = Batches();
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0]["OneTimeEvents"], nlohmann::json::array());
  EXPECT_EQ(batches[0]["SpanningEvents"],
            nlohmann::json::array({"boss#!!#first#!!#" + At(0s) + "#!!#beaten#!!#" + At(5s) + "#!!#wave 1#!!#no damage"}));
}

TEST_F(KelvorInGameEventManagerTest, AnExpiredEventGoesOutAtTheNextPassEndingADayBeforeItStarted) {
  KelvorInGameEventManager::EventStarted("ad", "rewarded", "opened", 30);
  // At 29 s the 30 s limit has not passed, so this pass must send nothing. Two seconds later, at
  // 31 s, it has.
  ReporterContext::Advance(29s);
  ctx.Play(1.1);
  EXPECT_TRUE(ctx.Requests().empty());
  ReporterContext::Advance(2s);
  ctx.Play(1.1);
  const std::vector<nlohmann::json> batches = Batches();
  // An expired event has no real end time. Its end is written as 24 hours before its start, with
  // an empty end value and the limit in the last field.
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0]["SpanningEvents"], nlohmann::json::array({"ad#!!#rewarded#!!#" + At(0s) + "#!!##!!#" +
                                                                  At(-24h) + "#!!#opened#!!#Timeout after 30"}));
  ReporterContext::Advance(60s);
  ctx.Play(2.0);
  EXPECT_EQ(ctx.Requests().size(), 1u) << "an expired event is closed once";
}

TEST_F(KelvorInGameEventManagerTest, AnExpiryIsSetOncePerOpenEventAndAfreshAfterItCloses) {
  // Opened without an expiry, given one by a later start: it runs from that later start.
  KelvorInGameEventManager::EventStarted("shop");
  ReporterContext::Advance(5s);
  KelvorInGameEventManager::EventStarted("shop", "ignored", "ignored", 10);
  // The limit set by the previous line stays: 5 s plus 10 s is 15 s after the opening. This later
  // limit of 1 must not replace it, or the text would not say 15.
  KelvorInGameEventManager::EventStarted("shop", "ignored", "ignored", 1);
  // The clock reads 11 s at the first pass, before the limit, and 16 s at the second, after it.
  ReporterContext::Advance(6s);
  ctx.Play(1.1);
  ReporterContext::Advance(5s);
  ctx.Play(1.1);
  std::vector<nlohmann::json> batches = Batches();
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0]["SpanningEvents"][0], "shop#!!##!!#" + At(0s) + "#!!##!!#" + At(-24h) + "#!!##!!#Timeout after 15");

  // Finished normally, then started again: the new expiry counts from the new start.
  ctx.web->Clear();
  KelvorInGameEventManager::EventStarted("level", "", "", 10);
  ReporterContext::Advance(5s);
  KelvorInGameEventManager::EventFinished("level", "done", "");
  KelvorInGameEventManager::EventStarted("level", "retry", "", 10);
  // The clock is now at 29 s. The first run's limit would have ended at 26 s, the second's ends at
  // 31 s, so an expiry here would mean the old limit survived the finish.
  ReporterContext::Advance(8s);
  ctx.Play(1.1);
  batches = Batches();
  ASSERT_EQ(batches.size(), 1u) << "only the finished run, nothing expired yet";
  EXPECT_EQ(batches[0]["SpanningEvents"][0], "level#!!##!!#" + At(16s) + "#!!#done#!!#" + At(21s) + "#!!##!!#");
  // At 32 s the second run is past its limit. The text says 10, not 15, since this limit was given
  // at the opening itself.
  ReporterContext::Advance(3s);
  ctx.Play(1.1);
  batches = Batches();
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[1]["SpanningEvents"][0],
            "level#!!#retry#!!#" + At(21s) + "#!!##!!#" + At(21s - 24h) + "#!!##!!#Timeout after 10");
}

TEST_F(KelvorInGameEventManagerTest, QuittingClosesOpenEventsAndPostsEverythingAtOnce) {
  KelvorInGameEventManager::EventStarted("session", "menu");
  ReporterContext::Advance(1s);
  KelvorInGameEventManager::EventStarted("run", "level 3", "easy", 300);
  KelvorInGameEventManager::EventHappened("coin");
  // No Play follows the quit, so the batch can only have been posted within this call.
  ctx.engine.SendApplicationQuit();
  const std::vector<nlohmann::json> batches = Batches();
  ASSERT_EQ(batches.size(), 1u) << "posted inside the quit call";
  EXPECT_EQ(batches[0]["OneTimeEvents"], nlohmann::json::array({"coin#!!##!!#" + At(1s) + "#!!#"}));
  // Each event closed by the quit ends 24 hours before its own start, as an expired one does, but
  // has its own end texts. The comparison depends on order: "run" is expected before "session"
  // although it was opened later.
  EXPECT_EQ(batches[0]["SpanningEvents"],
            nlohmann::json::array({"run#!!#level 3#!!#" + At(1s) + "#!!#OnApplicationQuit#!!#" + At(1s - 24h) +
                                       "#!!#easy#!!#From ComManager",
                                   "session#!!#menu#!!#" + At(0s) + "#!!#OnApplicationQuit#!!#" + At(-24h) +
                                       "#!!##!!#From ComManager"}));
  // 600 s is well past the 300 s limit of "run", which would be sent a second time if the quit had
  // left it open.
  ReporterContext::Advance(600s);
  ctx.Play(2.0);
  EXPECT_EQ(ctx.Requests().size(), 1u) << "nothing was left open to expire";
}

// Stopping ends only the timed passes. Events are still recorded, and a direct call to LoopQueues
// still sends them.
TEST_F(KelvorInGameEventManagerTest, AStoppedLoopPostsNoMore) {
  KelvorInGameEventManager::StopImmediately();
  ctx.Play(1.1);
  KelvorInGameEventManager::LevelFailed();
  ctx.Play(3.0);
  EXPECT_TRUE(ctx.Requests().empty());
  EXPECT_FALSE(KelvorInGameEventManager::LoopQueues()) << "the event waits in its queue";
  EXPECT_EQ(ctx.Requests().size(), 1u);
}

TEST_F(KelvorInGameEventManagerTest, RecordingFromManyThreadsLosesNothingAndKeepsEachThreadsOrder) {
  constexpr int kThreads = 4;
  constexpr int kEach = 500;
  KelvorInGameEventManager::EventHappened("warm-up");  // the first use reads the stored settings
  // Sends the warm-up event in a batch of its own before the threads start.
  ASSERT_FALSE(KelvorInGameEventManager::LoopQueues());
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is captured by value, because the loop variable changes while the threads
    // run.
    threads.emplace_back([t] {
      for (int i = 0; i < kEach; ++i) {
        const std::string key = "t" + std::to_string(t);
        KelvorInGameEventManager::EventHappened(key, std::to_string(i));
        // Each thread reuses one spanning key 500 times. Every finish must close its own start
        // before the next one, or spans would merge and the total would fall short.
        KelvorInGameEventManager::EventStarted(key + "-span", std::to_string(i));
        KelvorInGameEventManager::EventFinished(key + "-span", std::to_string(i));
      }
    });
  }
  // The main thread consumes while the others record.
  for (int pass = 0; pass < 50; ++pass) KelvorInGameEventManager::LoopQueues();
  // All threads must have ended before the last pass, otherwise events recorded after it would
  // stay in the queues and be counted as lost.
  for (std::thread& thread : threads) thread.join();
  KelvorInGameEventManager::LoopQueues();

  // Holds, for each thread, the number its next event must carry, so a lost, doubled or swapped
  // event shows as a mismatch.
  int next[kThreads] = {};
  int spans = 0;
  for (const nlohmann::json& batch : Batches()) {
    for (const auto& text : batch["OneTimeEvents"]) {
      const std::string record = text.get<std::string>();
      // The warm-up record has to be skipped: its second character is not a digit and would index
      // far outside the array.
      if (record.rfind("warm-up", 0) == 0) continue;
      // The key is "t" and one digit, which holds only for up to ten threads.
      const int t = record[1] - '0';
      // In "t2#!!#17#!!#..." the first separator is at 2, so the value starts at 6. The next
      // separator, searched from 6, is at 8, and 8 - 2 - 4 gives the length 2: "17".
      const std::string value = record.substr(record.find("#!!#") + 4, record.find("#!!#", 6) - record.find("#!!#") - 4);
      EXPECT_EQ(value, std::to_string(next[t])) << record;
      ++next[t];
    }
    spans += static_cast<int>(batch["SpanningEvents"].size());
  }
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[t], kEach);
  // 4 threads with 500 spans each must give 2000, however the passes divided them into batches.
  EXPECT_EQ(spans, kThreads * kEach);
}
