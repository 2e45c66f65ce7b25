// The ads manager in the real game scene over the simulated network: one manager, the rewarded
// exchange, game time and sound while a full-screen ad is open, and what analytics receive.
#include "game/monetization/AdsManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsTestScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/frame/GameManager.h"
#include "game/monetization/Banner.h"
#include "game/monetization/GameLauncher.h"
#include "game/monetization/PublisherEvents.h"
#include "game/services/AudioManager.h"

namespace {

using Game::GenericSystems::MonetizationSystems::AdsManager;
using Game::GenericSystems::MonetizationSystems::GameLauncher;
using kv_ads_test::AdsScene;
using kv_ads_test::RecordingReward;
using Lines = std::vector<std::string>;

// The scene is not loaded when the fixture is built. The AdsScene constructor only stores platform
// settings with the test key, so a test can still change settings or the ad mode before it calls
// Start(). The AdsScene destructor puts default settings back for the next test.
class AdsManagerTest : public ::testing::Test, public AdsScene {};

TEST_F(AdsManagerTest, StartsWithTheSceneAndLoadsTheBanner) {
  Start();
  ASSERT_NE(manager(), nullptr);
  EXPECT_TRUE(manager()->IsAdsInit);
  EXPECT_TRUE(manager()->IsInterAdReady);
  EXPECT_TRUE(ads().IsBannerShown());
  EXPECT_TRUE(context.Find("Ads/BannerArea/Strip")->activeInHierarchy()) << "the strip follows the network's banner";
  // The event is raised by hand, and one frame runs before the checks because the strip is scene
  // state that follows the banner.
  manager()->OnAdsDisabled.Raise();
  context.Step();
  EXPECT_FALSE(ads().IsBannerShown());
  EXPECT_FALSE(context.Find("Ads/BannerArea/Strip")->activeInHierarchy());
}

TEST_F(AdsManagerTest, ASecondManagerDestroysItselfAndTheFirstKeepsWorking) {
  Start();
  AdsManager* first = manager();
  engine::GameObject& second = engine::GameObject::Create("SecondAds");
  second.AddComponent<AdsManager>();
  // The weak handle is what makes the check possible: after the frame it turns false if the object
  // is gone, where a plain reference would dangle.
  const engine::Ref<engine::GameObject> secondRef(second);
  context.Step();
  EXPECT_FALSE(secondRef) << "destroyed at its creation";
  EXPECT_EQ(manager(), first);
  RecordingReward reward;
  manager()->PlayRewardedAd(reward);
  // Six seconds outlast a whole rewarded ad, which pays out somewhere between 4 and about 5.5
  // seconds after it opens.
  Wait(6.0f);
  EXPECT_EQ(reward.rewarded, 1);
}

TEST_F(AdsManagerTest, AFullScreenAdStopsTimeAndSoundAndRestoresTheSlowedScaleItFound) {
  Start();
  auto* audio = context.gameManager()->GetAudioManager();
  ASSERT_NE(audio, nullptr);
  // A scale of 0.5 tells restoring apart from resetting. A manager that simply wrote 1 when the ad
  // closed would pass with the normal scale but fail here.
  engine::Time::SetTimeScale(0.5f);
  RecordingReward reward;
  manager()->PlayRewardedAd(reward);
  context.Step();
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(GameLauncher::IsGamePaused());
  EXPECT_TRUE(audio->DisableAudio());
  // Read only after the ad has opened. With the scale at 0 no frame adds to game time, so exact
  // equality of the floats is a fair check.
  const float gameTime = engine::Time::time();
  // Wait counts frames of unscaled time, so the ad runs on while the game is frozen. The two waits
  // bracket the payout: nothing after 4 seconds, the reward by 5.5 seconds.
  Wait(4.0f);
  EXPECT_EQ(engine::Time::time(), gameTime) << "the game stands still behind the ad";
  EXPECT_EQ(reward.rewarded, 0);
  Wait(1.5f);
  EXPECT_EQ(reward.rewarded, 1);
  EXPECT_EQ(engine::Time::timeScale(), 0.5f);
  EXPECT_FALSE(GameLauncher::IsGamePaused());
  EXPECT_FALSE(audio->DisableAudio());
  // The time scale is static engine state, so it is put back to normal rather than left to
  // whatever this test set.
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(AdsManagerTest, TheResultGoesToTheLastRequesterOnly) {
  Start();
  // The manager keeps a plain pointer to its requester. These locals die before the fixture's
  // scene does, and their destructor calls ForgetAdReward, so the manager is not left pointing at
  // a dead stack object.
  RecordingReward first, second;
  manager()->PlayRewardedAd(first);
  // No frame runs between the two requests, so the second one replaces the requester before any
  // result can arrive.
  manager()->PlayRewardedAd(second);
  EXPECT_EQ(manager()->CurrentAdReward(), &second);
  Wait(6.0f);
  EXPECT_EQ(first.rewarded + first.failed + first.skipped, 0);
  EXPECT_EQ(second.rewarded, 1);
  EXPECT_EQ(manager()->CurrentAdReward(), &second) << "kept after the result";
}

// A plain TEST is used because the network mode is fixed when the scene starts: each mode needs
// its own AdsScene, built and torn down inside the loop.
TEST(AdsManagerModes, SkippedFailedAndMissingAdsReachTheRequesterOrNothing) {
  struct Case {
    const char* mode;
    int rewarded, failed, skipped;
  };
  // With "no-fill" all three counts stay 0. The requester hears nothing at all, not even a
  // failure, so callers must not wait for a callback.
  for (const Case& c : {Case{"skip", 0, 0, 1}, Case{"fail", 0, 1, 0}, Case{"no-fill", 0, 0, 0}}) {
    AdsScene scene;
    scene.Start(c.mode);
    RecordingReward reward;
    scene.manager()->PlayRewardedAd(reward);
    scene.Wait(6.0f);
    EXPECT_EQ(reward.rewarded, c.rewarded) << c.mode;
    EXPECT_EQ(reward.failed, c.failed) << c.mode;
    EXPECT_EQ(reward.skipped, c.skipped) << c.mode;
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << c.mode;
  }
}

TEST_F(AdsManagerTest, WithoutTheDebugSwitchAnInterstitialSendsOnlyItsImpression) {
  Start();
  // Drops whatever was recorded during startup, so the comparison below covers the interstitial
  // alone.
  ClearEvents();
  manager()->PlayInterAd();
  Wait(4.0f);
  // The number after the name is the event's level, which is the saved level number plus one: a
  // record at 0 gives 1.
  EXPECT_EQ(Events(), Lines{"inter_ad_impression 1"});
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(AdsManagerTest, WithTheDebugSwitchEveryNotificationIsReportedWithItsTextAndParameters) {
  // Start adds the debug switch to the remote configuration before it loads the scene, which is
  // why the initialisation event is already reported.
  Start("always-fill", true);
  EXPECT_EQ(Events("DEBUG_pendra"), Lines{"DEBUG_pendra_ads_init 1 desc=Pendra ads init."});
  ClearEvents();
  manager()->PlayInterAd();
  Wait(4.0f);
  // A parameter record holds its integers first, then its texts by name.
  EXPECT_EQ(Events(), (Lines{
                          "DEBUG_inter_timer 1 time_before_reset=0 called_from=",
                          "DEBUG_inter_ad_status 1 desc=Inter ad shown.",
                          "DEBUG_inter_timer 1 time_before_reset=0 called_from=Inter shown",
                          "inter_ad_impression 1",
                          "DEBUG_inter_ad_status 1 desc=Inter ad dismissed.",
                          "DEBUG_inter_ad_status 1 ad_unit=interstitial desc=Inter ad loaded.",
                      }));
  ClearEvents();
  // RecordingReward names itself RW_Test with amount 0, yet the expected record has amount 1 and
  // another label: those values do not come from the requester.
  RecordingReward reward;
  manager()->PlayRewardedAd(reward);
  Wait(6.0f);
  EXPECT_EQ(Events(), (Lines{
                          "DEBUG_rewarded_ad_status 1 desc=Rewarded shown.",
                          "DEBUG_rewarded_ad_status 1 amount=1 desc=Rewarded received. label=DefaultRewardedVideo",
                          "DEBUG_rewarded_ad_status 1 desc=Rewarded closed.",
                          "DEBUG_inter_timer 1 time_before_reset=0 called_from=Rewarded finished callback",
                          "DEBUG_rewarded_ad_status 1 ad_unit=rewarded desc=Rewarded loaded.",
                      }));

  // The notifications the simulation raises only on request, straight from the package.
  ClearEvents();
  // Raising the package's events runs the manager's handlers directly. No frame passes before the
  // records are read, so each handler has to report at once, and the expected lines follow the
  // order of the raises.
  sdk::PendraAds& p = ads();
  p.OnAdLoadedEvent.Raise();
  p.OnAdFailedEvent.Raise("b1", "No fill");
  p.OnAdClickedEvent.Raise();
  p.OnAdExpandedEvent.Raise("b1");
  p.OnAdCollapsedEvent.Raise("b1");
  // Only the code 204 of this error reaches analytics. The banner and rewarded failures, in
  // contrast, pass on their message text.
  p.OnInterstitialFailedEvent.Raise(sdk::AdErrorInfo{204, "No fill"});
  p.OnInterstitialExpiredEvent.Raise("i1");
  p.OnInterstitialClickedEvent.Raise();
  p.OnRewardedVideoFailedEvent.Raise("r1", "No fill");
  p.OnRewardedVideoExpiredEvent.Raise("r1");
  p.OnRewardedVideoClickedEvent.Raise();
  p.OnRewardedVideoFailedToPlayEvent.Raise();
  p.OnRewardedVideoLeavingApplicationEvent.Raise("r1");
  EXPECT_EQ(Events(), (Lines{
                          "DEBUG_banner_ad_status 1 desc=Banner ad loaded.",
                          "DEBUG_banner_ad_status 1 ad_unit=b1 desc=Banner ad failed. error_message=No fill",
                          "DEBUG_banner_ad_status 1 desc=Banner ad clicked.",
                          "DEBUG_banner_ad_status 1 ad_unit=b1 desc=Banner ad expanded..",
                          "DEBUG_banner_ad_status 1 ad_unit=b1 desc=Banner ad collapsed.",
                          "DEBUG_inter_ad_status 1 error_code=204 desc=Inter ad failed.",
                          "DEBUG_inter_ad_status 1 ad_unit=i1 desc=Inter ad expired.",
                          "DEBUG_inter_ad_status 1 desc=Inter ad clicked.",
                          "DEBUG_rewarded_ad_status 1 ad_unit=r1 desc=Rewarded failed. error_message=No fill",
                          "DEBUG_rewarded_ad_status 1 ad_unit=r1 desc=Rewarded expired.",
                          "DEBUG_rewarded_ad_status 1 desc=Rewarded clicked.",
                          "DEBUG_rewarded_ad_status 1 desc=Rewarded failed to play.",
                          "DEBUG_rewarded_ad_status 1 ad_unit=r1 desc=Rewarded leaving application.",
                      }));
}

TEST_F(AdsManagerTest, TheLevelCompletedRuleShowsARealInterstitialFromLevelTwo) {
  Start();
  auto& record = context.gameManager()->GetActiveSaveData();
  ClearEvents();
  // Level 1 lies below the default start level of 2, so no ad opens. The prefix in the check below
  // ignores other custom events this call may send.
  Game::GenericSystems::MonetizationSystems::PublisherEvents::LevelCompleted(1);
  Wait(4.0f);
  EXPECT_TRUE(Events("inter_ad_impression").empty());
  // The rule and the record use different numbers: the argument of LevelCompleted decides whether
  // an ad is shown, while the impression's level comes from this field, 1 + 1 = 2.
  record.levelNumber = 1;
  Game::GenericSystems::MonetizationSystems::PublisherEvents::LevelCompleted(2);
  context.Step();
  EXPECT_TRUE(ads().IsShowing());
  Wait(4.0f);
  EXPECT_EQ(Events("inter_ad_impression"), Lines{"inter_ad_impression 2"});
}

TEST_F(AdsManagerTest, AStartFailureIsReportedOnceAndTheGamePlaysOnWithoutAds) {
  // Replaces the settings the fixture stored, test key included. It has to come before Start,
  // since the key is needed when the manager initialises.
  KelvorCore::Scripts::KelvorPlatformSettings::SetCurrent({});
  testing::internal::CaptureStdout();
  Start();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("AdsManager: Pendra Ads: the application key must be nine lower-case hexadecimal characters; "
                     "the game goes on without ads"),
            std::string::npos)
      << out;
  // A failed start leaves the manager in place, so callers can go on using it. Requests then open
  // no ad and call nobody back.
  ASSERT_NE(manager(), nullptr);
  EXPECT_FALSE(manager()->IsAdsInit);
  RecordingReward reward;
  manager()->PlayRewardedAd(reward);
  manager()->PlayInterAd();
  Wait(6.0f);
  EXPECT_EQ(reward.rewarded + reward.failed + reward.skipped, 0);
  EXPECT_FALSE(ads().IsShowing());
  EXPECT_FALSE(context.Find("Ads/BannerArea/Strip")->activeInHierarchy());
}

}  // namespace
