// The spin wheel on the real win panel: the needle's swing and zones, what a spin pays and
// saves, and every way the wheel ends (a watched, skipped or missing ad, the skip button, no ads
// manager at all).
#include "game/monetization/SpinController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "AdsTestScene.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/DebugLevelResult.h"
#include "game/frame/GameManager.h"
#include "game/frame/Level.h"
#include "game/frame/LevelManager.h"
#include "game/frame/ScoreManager.h"
#include "game/frame/Singleton.h"
#include "game/frame/UIManager.h"

namespace {

using Game::GenericSystems::MonetizationSystems::SpinController;
using Game::Scripts::Managers::DebugLevelResult;
using kv_ads_test::AdsScene;
using Lines = std::vector<std::string>;

constexpr const char* kWheel = "Game/UI/WinPanel/Panel/Spin";
constexpr const char* kClaim = "Game/UI/WinPanel/Panel/Spin/ClaimButton";
constexpr const char* kSkip = "Game/UI/WinPanel/Panel/Spin/SkipButton";

class SpinTest : public ::testing::Test, public AdsScene {
 protected:
  // The controller sits on the panel, not on the Spin object that it hides, so it can still be
  // looked up after the wheel has closed.
  SpinController& Spin() { return *context.FindComponent<SpinController>("Game/UI/WinPanel/Panel"); }
  bool Shown(const char* path) { return context.Find(path)->activeInHierarchy(); }
  std::string ClaimText() { return context.FindComponent<engine::ui::Text>(kClaim + std::string("/ClaimText"))->text; }
  void Press(const char* path) { context.Press(*context.FindComponent<engine::ui::Button>(path)); }
  // Starts the level, gives it `score` and wins it: the win panel opens with the wheel.
  void WinWithScore(int32_t score) {
    context.Tap(kvtest::GameTestContext::PlayArea());
    // Set after the tap that starts the level and before the win, because the wheel multiplies the
    // score the level was won with.
    KelvorCore::Scripts::Singleton::Get<Game::Scripts::InGame::Level>()->SetScore(score);
    ASSERT_TRUE(DebugLevelResult::Finish(DebugLevelResult::Result::Win));
    context.Step();
  }
  KelvorCore::Scripts::ActiveSaveData& Record() { return context.gameManager()->GetActiveSaveData(); }
  int32_t Money() { return KelvorCore::Scripts::Singleton::Get<KelvorCore::Scripts::ScoreManager>()->GameScore(); }
  // The level object changes within `seconds` (the next level was asked for).
  bool LevelReloads(float seconds) {
    // Steps until the current level is a different object, at 60 steps a second: 2.0 s allows 120
    // steps. It stops at the first change, so callers look at money and record right after the
    // reload.
    auto* level = context.levelManager()->CurrentLevel();
    for (int i = 0; i < static_cast<int>(seconds * 60) && context.levelManager()->CurrentLevel() == level; ++i) {
      context.Step();
    }
    return context.levelManager()->CurrentLevel() != level;
  }
  std::vector<std::string> TakeTrace() { return context.TakeTrace(); }
  void RemoveAds() {
    engine::Destroy(*context.Find("Ads"));
    context.Step();
    ASSERT_EQ(manager(), nullptr);
  }
};

TEST(SpinZones, FiveZonesWithTheirLowerBoundsAndTheProductRoundedToEven) {
  struct Case {
    float timer;
    float multiplier;
  };
  // The zones are 2, 3, 5, 3 and 2, each a fifth wide, and a bound belongs to the zone above it:
  // 0.199 still gives 2 and 0.2 gives 3. The 7 passed as the last value is no zone's multiplier,
  // so it would show a timer that matched none.
  for (const Case& c : {Case{0.0f, 2}, Case{0.199f, 2}, Case{0.2f, 3}, Case{0.4f, 5}, Case{0.5f, 5}, Case{0.6f, 3},
                        Case{0.8f, 2}, Case{0.999f, 2}}) {
    EXPECT_EQ(SpinController::MultiplierAt(c.timer, 7.0f), c.multiplier) << c.timer;
  }
  EXPECT_EQ(SpinController::MultiplierAt(1.0f, 7.0f), 7.0f) << "outside 0..1 the last value stays";
  EXPECT_EQ(SpinController::MultiplierAt(-0.01f, 3.0f), 3.0f);
  EXPECT_EQ(SpinController::Multiplied(5, 25), 125);
  // Rounding halves away from zero would give 13 here.
  EXPECT_EQ(SpinController::Multiplied(2.5f, 5), 12) << "12.5 goes to the even neighbour";
  // The product is 10,000,000,000, far over 2,147,483,647, and must be capped rather than wrap.
  EXPECT_EQ(SpinController::Multiplied(5, 2'000'000'000), INT32_MAX) << "held to the 32-bit range";
}

TEST_F(SpinTest, TheNeedleSwingsThereAndBackInTwoSecondsAndTheClaimFollowsIt) {
  Start();
  WinWithScore(5);
  SpinController& spin = Spin();
  ASSERT_TRUE(Shown(kWheel));
  EXPECT_TRUE(spin.CanSpin);
  EXPECT_EQ(spin.LevelScore(), 5);
  EXPECT_FALSE(Shown(kSkip)) << "the skip waits three seconds";
  spin.SetTimer(0.1f);
  // Multiplier and claim text follow the timer during a step, not inside SetTimer. At 0.1 the
  // needle is in the first zone, so a score of 5 shows 2 x 5 = 10.
  context.Step();
  EXPECT_EQ(spin.CurrentMultiplier, 2.0f);
  EXPECT_EQ(ClaimText(), "10");
  spin.SetTimer(0.3f);
  context.Step();
  EXPECT_EQ(ClaimText(), "15");
  const float angle = context.Find("Game/UI/WinPanel/Panel/Spin/Wheel/Needle")->transform().localEulerAngles().z;
  // Euler angles may come back as 336 where the formula gives -24, which is its result for a timer
  // of 0.3. The remainder folds whole turns away, so both count as equal.
  EXPECT_NEAR(std::remainder(angle - (-60.0f + 120.0f * spin.Timer()), 360.0f), 0.0f, 0.05f)
      << "the scene swings it from -60 to 60 degrees";
  spin.SetTimer(0.5f);
  float lowest = 1, highest = 0;
  // 120 steps are two seconds, one full swing from the middle to both ends and back. The extremes
  // are collected on the way, since the end position alone would also fit a needle that stood
  // still.
  for (int i = 0; i < 120; ++i) {
    context.Step();
    lowest = std::min(lowest, spin.Timer());
    highest = std::max(highest, spin.Timer());
  }
  // One step moves the timer by about 0.017, so the tolerance allows a little over two steps.
  EXPECT_NEAR(spin.Timer(), 0.5f, 0.04f) << "back in the middle after two seconds";
  EXPECT_LE(lowest, 0.01f);
  EXPECT_GE(highest, 0.99f);
  // With these, 183 steps have passed since the win, about 3.05 s, just beyond the three seconds
  // that the skip button waits.
  context.Step(60);
  EXPECT_TRUE(Shown(kSkip));
}

TEST_F(SpinTest, AWatchedSpinAtTheCentrePaysFiveTimesTheLevelScoreSavesItAndGoesOn) {
  Start();
  WinWithScore(25);
  const int32_t before = Money();
  ClearEvents();
  Press(kClaim);  // the needle has barely left the middle
  // Spinning ends with the click itself, before the ad is on screen, so the multiplier is settled
  // by the press and not by where the needle would be after the ad.
  EXPECT_FALSE(Spin().CanSpin);
  context.Step();
  EXPECT_TRUE(ads().IsShowing());
  Wait(5.1f);
  // The middle zone multiplies by 5, so the level score of 25 gives 125.
  EXPECT_EQ(Spin().GrantedAmount(), 125);
  EXPECT_FALSE(Shown(kWheel)) << "the wheel closes with the reward";
  EXPECT_EQ(Events("rw_spin"), Lines{"rw_spin 2"}) << "the won level is already saved as the next";
  EXPECT_EQ(Money(), before) << "paid 1.2 s later";
  ASSERT_TRUE(LevelReloads(2.0f));
  EXPECT_EQ(Money(), before + 125);
  EXPECT_EQ(Record().score, before + 125);
  // Reads the bytes of the save as well, because the record in memory could hold the new score
  // without having been written.
  EXPECT_NE(context.SaveFileBytes().find("\"score\":" + std::to_string(before + 125)), std::string::npos);
}

TEST(SpinModes, ASkippedOrFailedSpinAdGoesOnWithoutTheMultiplier) {
  for (const char* mode : {"skip", "fail"}) {
    AdsScene scene;
    scene.Start(mode);
    scene.context.Tap(kvtest::GameTestContext::PlayArea());
    KelvorCore::Scripts::Singleton::Get<Game::Scripts::InGame::Level>()->SetScore(25);
    ASSERT_TRUE(DebugLevelResult::Finish(DebugLevelResult::Result::Win));
    scene.context.Step();
    scene.context.Press(*scene.context.FindComponent<engine::ui::Button>(kClaim));
    // Noted before the wait in which the ad ends and the next level should come; a different
    // object afterwards means that the game went on.
    auto* level = scene.context.levelManager()->CurrentLevel();
    scene.Wait(7.0f);
    EXPECT_NE(scene.context.levelManager()->CurrentLevel(), level) << mode;
    EXPECT_TRUE(scene.Events("rw_spin").empty()) << mode;
    // Without a watched ad nothing is paid, not even the plain level score of 25.
    EXPECT_EQ(scene.context.gameManager()->GetActiveSaveData().score, 0) << mode;
  }
}

TEST_F(SpinTest, NextPressedDuringThePayoutDelayStillPaysButLoadsTheNextLevelOnce) {
  Start();
  WinWithScore(25);
  Press(kClaim);
  Wait(5.2f);
  // The ad has ended and the reward is fixed, but the payout is still ahead. Without this state
  // the press on Next would not fall into the delay that the test is about.
  ASSERT_GT(Spin().GrantedAmount(), 0);
  // Empties the trace, so the count below covers the press on Next and what follows it.
  TakeTrace();
  context.Press(*context.FindComponent<engine::ui::Button>("Game/UI/WinPanel/Panel/NextButton"));
  Wait(3.0f);
  const auto trace = TakeTrace();
  // Both the button and the end of the payout lead to the next level; a count of 2 would mean that
  // a level was skipped.
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "OnNextButtonClicked"), 1) << ::testing::PrintToString(trace);
  EXPECT_EQ(Record().score, Spin().GrantedAmount()) << "the reward is paid all the same";
}

TEST_F(SpinTest, WithNoAdToShowTheWheelStaysFrozenAndTheSkipStillLeadsOn) {
  Start("no-fill");
  WinWithScore(25);
  Press(kClaim);
  const float frozen = Spin().Timer();
  // Serves two checks: the needle must not move in this time, and it is long enough for the skip
  // button to appear.
  Wait(3.0f);
  EXPECT_EQ(Spin().Timer(), frozen);
  EXPECT_FALSE(Spin().CanSpin);
  EXPECT_TRUE(Shown(kClaim)) << "the spin button stays";
  ASSERT_TRUE(Shown(kSkip));
  Press(kSkip);
  EXPECT_FALSE(Shown(kWheel));
  EXPECT_TRUE(LevelReloads(2.0f));
  // Leaving by the skip pays nothing, although the claim button had been pressed.
  EXPECT_EQ(Record().score, 0);
}

TEST_F(SpinTest, WithoutAnAdsManagerTheSpinGrantsAtOnce) {
  Start();
  RemoveAds();
  WinWithScore(5);
  Spin().SetTimer(0.3f);
  // Brings the multiplier up to date with the timer before the press. One step moves the needle by
  // about 0.017, so it stays in the zone from 0.2 to 0.4.
  context.Step();
  Press(kClaim);
  // No wait after the press: 3 x 5 is granted within the click.
  EXPECT_EQ(Spin().GrantedAmount(), 15);
  EXPECT_EQ(Events("rw_spin").size(), 1u);
  ASSERT_TRUE(LevelReloads(2.0f));
  EXPECT_EQ(Record().score, 15);
}

}  // namespace
