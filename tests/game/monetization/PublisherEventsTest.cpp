/*
 * Drives the static PublisherEvents functions and checks what comes out at the other end:
 * analytics records, attribution tokens, store review requests, interstitial requests and the
 * stored level. Remote configuration decides which of these a completed level triggers. Progress
 * is reached through a pair of functions, one to get the record and one to save it, which the
 * fixture supplies. Because much of the state is static, it is reset around each test, and again
 * within a test before changed remote values are read.
 */
#include "game/monetization/PublisherEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"
#include "game/monetization/AndroidReviewer.h"
#include "game/monetization/GenericEventKeys.h"
#include "game/monetization/MonetizationEventKeys.h"
#include "game/monetization/PublisherExtension.h"
#include "game/reporting/KelvorInGameEventManager.h"
#include "sdk/Sdk.h"
#include "sdk/TempFolder.h"

namespace {

using namespace Game::GenericSystems::MonetizationSystems;
using engine::LogCapture;
using engine::LogLevel;
using KelvorCore::Scripts::ActiveSaveData;
using KelvorCore::Scripts::KelvorInGameEventManager;
using sdk::AnalyticsEvent;
using sdk::AnalyticsEventKind;

// An engine with the publisher packages, stored settings in a fresh folder, and a progress record
// that stands in for the game manager's.
class PublisherEventsTest : public ::testing::Test {
 protected:
  // The folder override comes before the settings are reset, so that they are opened in the fresh
  // folder and not in one left from before. The progress functions go in after the resets. They
  // hand out the fixture's own record and only count the saves.
  void SetUp() override {
    engine::DataFolder::SetOverride(folder.path());
    engine::Prefs::ResetDefaultForTests();
    PublisherExtension::ResetForTests();
    PublisherEvents::ResetForTests();
    KelvorInGameEventManager::ResetForTests();
    PublisherEvents::SetProgressAccess({[this] { return &record; }, [this] { ++saves; }});
  }
  // The progress functions capture this fixture, and some tests install an interstitial player
  // that captures locals, so the static state has to be cleared before those objects are reused or
  // gone.
  void TearDown() override {
    PublisherEvents::ResetForTests();
    PublisherExtension::ResetForTests();
    KelvorInGameEventManager::ResetForTests();
    engine::Prefs::ResetDefaultForTests();
    engine::DataFolder::ResetForTests();
  }

  // A failed ASSERT leaves only this helper, not the calling test; the test is still marked as
  // failed.
  void Remote(std::string_view json) { ASSERT_TRUE(vendor.remoteConfig().AddLayer("test", json)); }
  const std::vector<AnalyticsEvent>& Events() { return vendor.analyticsRecorder().Events(); }
  // The review flow is spread over frames, so tests that expect its result must tick the engine
  // before they check.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(0.02f);
  }
  // The fallback of -1 tells a level that was never stored apart from a real one.
  int StoredLevel() { return engine::Prefs::Default().GetInt("CURRENT_LEVEL", -1); }

  // Declared first and so destroyed last: the folder outlives the engine and its services.
  sdk::testing::TempFolder folder;
  engine::Engine engine;
  // The engine owns the package object and this is only a reference to it, so it has to be
  // declared after the engine.
  sdk::Sdk& vendor = engine.EmplaceService<sdk::Sdk>();
  ActiveSaveData record;
  int saves = 0;
};

AnalyticsEvent Level(AnalyticsEventKind kind, int32_t level) {
  return {kind, std::string(sdk::LevelEventName(kind)), level, {}};
}

AnalyticsEvent Custom(std::string name, int32_t level, sdk::EventParams params = {}) {
  return {AnalyticsEventKind::Custom, std::move(name), level, std::move(params)};
}

}  // namespace

TEST_F(PublisherEventsTest, LevelEventsReachAnalyticsAndTheReporterWithTheStoredLevel) {
  // Keeps the review prompt out. Its default start level is 1, so completing level 7 would
  // otherwise add a rate_us record and break the exact list below.
  record.ratingPopupShown = true;
  PublisherEvents::LevelStarted(7);
  EXPECT_EQ(StoredLevel(), 7);
  EXPECT_EQ(KelvorInGameEventManager::Level(), 7) << "stored before the reporter reads it";
  PublisherEvents::LevelCompleted(7);
  // A failure stores its level as well, which moves the stored value from 7 to 8.
  PublisherEvents::LevelFailed(8);
  EXPECT_EQ(StoredLevel(), 8);
  EXPECT_EQ(KelvorInGameEventManager::Level(), 8);
  const std::vector<AnalyticsEvent> expected = {Level(AnalyticsEventKind::LevelStarted, 7),
                                                Level(AnalyticsEventKind::LevelCompleted, 7),
                                                Level(AnalyticsEventKind::LevelFailed, 8)};
  EXPECT_EQ(Events(), expected);
  EXPECT_FALSE(KelvorInGameEventManager::LoopQueues()) << "three level records wait to be sent";
}

TEST_F(PublisherEventsTest, StartingAMilestoneLevelTracksItsAttributionToken) {
  // Only the exact levels 10, 20, 30, 40 and 50 have a token. Level 11 shows that passing a
  // milestone is not enough, and 60 that the series ends at 50.
  const struct {
    int level;
    std::vector<std::string> tokens;
  } cases[] = {{1, {}}, {10, {"kv10lv"}}, {20, {"kv20lv"}}, {30, {"kv30lv"}}, {40, {"kv40lv"}},
               {50, {"kv50lv"}}, {60, {}}, {11, {}}};
  for (const auto& c : cases) {
    vendor.attribution().Clear();
    PublisherEvents::LevelStarted(c.level);
    EXPECT_EQ(vendor.attribution().TrackedTokens(), c.tokens) << c.level;
  }
  vendor.attribution().Clear();
  PublisherEvents::LevelCompleted(10);
  PublisherEvents::LevelFailed(10);
  EXPECT_TRUE(vendor.attribution().TrackedTokens().empty()) << "only a start is a milestone";
}

TEST_F(PublisherEventsTest, TheRateUsPromptRunsAtItsLevelAndAfterItUntilShown) {
  Remote(R"({"v0_rate_us": 3})");
  // With the remote level at 3 there are three outcomes. Level 2 is too early. Level 3 prompts
  // even when the prompt was shown before. Later levels prompt only if it was not, so level 4 with
  // the flag set stays quiet and level 9 without it prompts.
  const struct {
    int level;
    bool shownBefore;
    bool prompts;
  } cases[] = {{2, false, false}, {3, false, true}, {3, true, true}, {4, false, true}, {4, true, false},
               {9, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " shown " << c.shownBefore);
    record.ratingPopupShown = c.shownBefore;
    saves = 0;
    vendor.analyticsRecorder().Clear();
    // The request counter is not cleared between cases, so each case compares the difference.
    const int requestsBefore = vendor.storeReview().requestCount();
    PublisherEvents::LevelCompleted(c.level);
    Frames(3);
    // The first record is the level completion itself, so a prompt makes exactly two, with rate_us
    // second.
    const bool sentRateUs = Events().size() == 2 && Events()[1].name == "rate_us";
    EXPECT_EQ(sentRateUs, c.prompts);
    EXPECT_EQ(vendor.storeReview().requestCount() - requestsBefore, c.prompts ? 1 : 0);
    EXPECT_EQ(saves, c.prompts ? 1 : 0);
    EXPECT_EQ(record.ratingPopupShown, c.prompts || c.shownBefore);
  }
  // Four of the six cases prompt. The AndroidReviewer objects match that count because none is
  // removed once its review is over.
  EXPECT_EQ(vendor.storeReview().launchCount(), 4);
  EXPECT_EQ(engine::FindObjectsOfType<AndroidReviewer>().size(), 4u);
}

TEST_F(PublisherEventsTest, ARefusedReviewEndsQuietlyWithThePromptRecorded) {
  // The flow is stopped at its first stage, so the request is counted but nothing is launched. The
  // level needs no remote value, as prompting starts at 1 by default.
  vendor.storeReview().SetFailure(sdk::ReviewFailure::Request);
  LogCapture capture;
  PublisherEvents::LevelCompleted(1);
  Frames(3);
  EXPECT_EQ(vendor.storeReview().requestCount(), 1);
  EXPECT_EQ(vendor.storeReview().launchCount(), 0);
  // The flag and the save do not depend on the store's answer, so a refused review still counts as
  // shown.
  EXPECT_TRUE(record.ratingPopupShown);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
}

TEST_F(PublisherEventsTest, ACompletedLevelAsksForAnInterstitialFromTheRemoteStartLevelOn) {
  int interstitials = 0;
  // The player stands in for the ads manager and only counts the calls. With the default start
  // level of 2, level 1 asks for nothing, while levels 2 and 5 ask once each.
  PublisherEvents::SetInterstitialPlayer([&] { ++interstitials; });
  PublisherEvents::LevelCompleted(1);
  EXPECT_EQ(interstitials, 0);
  PublisherEvents::LevelCompleted(2);
  EXPECT_EQ(interstitials, 1);
  PublisherEvents::LevelCompleted(5);
  EXPECT_EQ(interstitials, 2);

  // Remote values have already been read in this test, so the extension is reset before the layer
  // that turns the rule off. Level 5, which asked a moment ago, then leaves the count at 2.
  PublisherExtension::ResetForTests();
  Remote(R"({"v0_enable_inter_ad_on_level_completed": false})");
  PublisherEvents::LevelCompleted(5);
  EXPECT_EQ(interstitials, 2);

  PublisherEvents::SetInterstitialPlayer({});
  PublisherExtension::ResetForTests();
  PublisherEvents::LevelCompleted(5);  // no ads manager: nothing to ask
}

TEST_F(PublisherEventsTest, CustomEventsCarryTheSavedLevelAndTheirParameters) {
  // Custom events report the saved level plus one, so 4 goes out as 5.
  record.levelNumber = 4;
  PublisherEvents::KelvorEvent(GenericEventKeys::Spin);
  PublisherEvents::KelvorEvent(GenericEventKeys::OnUpgradePurchasedWithRewarded,
                               KelvorParams::New().Set("upgrade_name", "income").Set("new_upgrade_level", int32_t{3}));
  // The last argument drops the added one, so this event carries 4.
  PublisherEvents::KelvorEvent(GenericEventKeys::Revive, std::nullopt, true);
  LogCapture capture;
  KelvorParams five;
  // The fifth name, e, meets a full map and is dropped with an error. The event is still sent with
  // the first four.
  for (const char* name : {"a", "b", "c", "d", "e"}) five.Set(name, name);
  PublisherEvents::KelvorEvent("five", five);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "You cannot set more than 4 string values for event parameters."));
  // Without access to the progress record an event is still sent, with -1 as its level.
  PublisherEvents::SetProgressAccess({});
  PublisherEvents::KelvorEvent(MonetizationEventKeys::InterAdImpression);

  sdk::EventParams upgrade;
  // The integer is set first here although the test set the string first, because conversion puts
  // integers before strings and the comparison includes the order.
  upgrade.Set("new_upgrade_level", int32_t{3}).Set("upgrade_name", "income");
  sdk::EventParams firstFour;
  firstFour.Set("a", "a").Set("b", "b").Set("c", "c").Set("d", "d");
  const std::vector<AnalyticsEvent> expected = {Custom("rw_spin", 5), Custom("rw_upgrade_purchased", 5, upgrade),
                                                Custom("rw_revive", 4), Custom("five", 5, firstFour),
                                                Custom("inter_ad_impression", -1)};
  EXPECT_EQ(Events(), expected);
}

TEST_F(PublisherEventsTest, DebugEventsGoOutOnlyWhileTheRemoteSwitchIsOn) {
  // The switch is off by default, so nothing is sent.
  PublisherEvents::KelvorEventDebug(MonetizationEventKeys::InterAdStatus, KelvorParams::New().Set("status", "shown"));
  EXPECT_TRUE(Events().empty());
  PublisherExtension::ResetForTests();
  Remote(R"({"v0_enable_ads_debug": true})");
  PublisherEvents::KelvorEventDebug(MonetizationEventKeys::InterAdStatus, KelvorParams::New().Set("status", "shown"));
  sdk::EventParams status;
  status.Set("status", "shown");
  // The debug call puts DEBUG_ in front of the key's name. The level is 1 because the untouched
  // record is at 0.
  EXPECT_EQ(Events(), std::vector<AnalyticsEvent>{Custom("DEBUG_inter_ad_status", 1, status)});
}

TEST_F(PublisherEventsTest, AnEventWithoutANameIsNotSent) {
  LogCapture capture;
  PublisherEvents::KelvorEvent(GenericEventKeys::MiniOfferDirectClaimed, KelvorParams::New().Set("name", "mini"));
  EXPECT_TRUE(Events().empty());
  // The event is dropped with a warning and not an error, and its having a parameter makes no
  // difference.
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "an event without a name is not sent"));
  EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
}

TEST_F(PublisherEventsTest, TheRemotePropertiesReadTheirV0KeysWithTheirDefaults) {
  EXPECT_EQ(PublisherEvents::ReviewShowLevelNumber(), 1);
  EXPECT_TRUE(PublisherEvents::EnableInterAdOnLevelCompleted());
  EXPECT_EQ(PublisherEvents::InterAdStartLevelNumber(), 2);
  EXPECT_TRUE(PublisherEvents::EnableInterAdOnNextButtonClicked());
  // The defaults were just read, so the extension is reset before the new layer is added.
  PublisherExtension::ResetForTests();
  // The start level is given under two prefixes with different values, 9 and 3. The expected 3
  // proves that the v0 key is the one that counts.
  Remote(R"({"v0_rate_us": 4, "mt_start_all_inter_ads_level_number": 9, "v0_start_all_inter_ads_level_number": 3,
             "v0_enable_inter_ad_on_next_level_button_clicked": false})");
  EXPECT_EQ(PublisherEvents::ReviewShowLevelNumber(), 4);
  EXPECT_EQ(PublisherEvents::InterAdStartLevelNumber(), 3);
  EXPECT_FALSE(PublisherEvents::EnableInterAdOnNextButtonClicked());
}
