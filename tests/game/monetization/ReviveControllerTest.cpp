// The revive button of the real game-over panel: a watched ad brings the runner back with the
// value it lost; a skipped or failed ad leaves the panel; without ads it revives at once.
#include "game/monetization/ReviveController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsTestScene.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/frame/Singleton.h"
#include "game/runner/CollectableStack.h"
#include "game/runner/Player.h"

namespace {

using kv_ads_test::AdsScene;
using Lines = std::vector<std::string>;

constexpr const char* kGameOver = "Game/UI/GameOverPanel";
constexpr const char* kRevive = "Game/UI/GameOverPanel/Panel/ReviveButton";

// Looks the player up on each call instead of keeping it. One must be registered, since the result
// is dereferenced.
Game::Scripts::InGame::Player& Runner() { return *KelvorCore::Scripts::Singleton::Get<Game::Scripts::InGame::Player>(); }

// Starts the run and loses it the way an obstacle does: the main tray is struck off.
void LoseTheRun(AdsScene& scene) {
  scene.context.Tap(kvtest::GameTestContext::PlayArea());
  scene.context.StepSeconds(0.5f);
  Runner().MainCollectable->RemoveFromPlayerOnInteract(false, false, false, false, true, true, false);
  scene.context.StepSeconds(1.1f);
  // A failing ASSERT leaves this helper alone, not the test that called it. The panel is looked
  // for only after 1.1 s of play, not right after the loss.
  ASSERT_TRUE(scene.context.Find(kGameOver)->activeInHierarchy());
}

bool Shown(AdsScene& scene, const char* path) { return scene.context.Find(path)->activeInHierarchy(); }

// The fixture is the scene itself, but has no SetUp: each test calls Start, and must do so before
// it touches the context.
class ReviveTest : public ::testing::Test, public AdsScene {};

TEST_F(ReviveTest, AWatchedAdRevivesTheRunnerWithTheValueItLost) {
  Start();
  LoseTheRun(*this);
  const int32_t lost = Runner().LastScore;
  // Drops what the start and the loss have logged, so the check at the end sees events from the
  // press onwards.
  ClearEvents();
  context.Press(*context.FindComponent<engine::ui::Button>(kRevive));
  context.Step();
  EXPECT_TRUE(ads().IsShowing());
  EXPECT_TRUE(Shown(*this, kGameOver)) << "the panel waits behind the ad";
  // Long enough for the test ad to play to its end and for the reward to take the panel down.
  Wait(5.2f);
  EXPECT_FALSE(Shown(*this, kGameOver));
  // The steps give the revived runner time to have a main tray again before it is read.
  context.Step(5);
  ASSERT_NE(Runner().MainCollectable.get(), nullptr);
  EXPECT_EQ(Runner().MainCollectable->TotalValue, lost);
  EXPECT_EQ(Events("rw_revive"), Lines{"rw_revive 1"});
}

TEST(ReviveModes, ASkippedOrFailedAdLeavesTheGameOverPanel) {
  // A fresh scene for each mode, so no lost run or ad state carries over from the mode before.
  for (const char* mode : {"skip", "fail", "no-fill"}) {
    AdsScene scene;
    scene.Start(mode);
    LoseTheRun(scene);
    scene.context.Press(*scene.context.FindComponent<engine::ui::Button>(kRevive));
    scene.Wait(6.0f);
    EXPECT_TRUE(Shown(scene, kGameOver)) << mode;
    EXPECT_TRUE(Shown(scene, "Game/UI/GameOverPanel/Panel/RestartButton")) << mode << ": the restart still leads on";
    EXPECT_TRUE(scene.Events("rw_revive").empty()) << mode;
  }
}

TEST_F(ReviveTest, WithoutAnAdsManagerTheReviveIsAtOnce) {
  Start();
  engine::Destroy(*context.Find("Ads"));
  // The step lets the removal take effect before the run begins.
  context.Step();
  LoseTheRun(*this);
  context.Press(*context.FindComponent<engine::ui::Button>(kRevive));
  // Checked without a step after the press: with no ad to wait for, the revive happens inside the
  // click.
  EXPECT_FALSE(Shown(*this, kGameOver));
  EXPECT_EQ(Events("rw_revive").size(), 1u);
  auto* controller = context.FindComponent<Game::GenericSystems::MonetizationSystems::ReviveController>(
      "Game/UI/GameOverPanel/Panel");
  EXPECT_EQ(controller->GetRewardName(), "RW_Revive");
  EXPECT_EQ(controller->GetRewardAmount(), 0.0f);
}

}  // namespace
