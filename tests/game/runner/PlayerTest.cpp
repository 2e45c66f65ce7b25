// The runner's own flow through the real game scene: spawn, first touch, the loss of the main
// tray in a hole and the fail screen a second later, the start-value upgrade and the revive.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Text.h"
#include "game/frame/UIManager.h"
#include "game/runner/CollectableHolderPoint.h"
#include "game/services/CameraManager.h"
#include "RunnerTestKit.h"

namespace {

using KelvorCore::Scripts::CameraStateHelper;

class PlayerTest : public kvtest::RunnerTest {
 protected:
  // Steps until the main tray has left the column; returns the seconds of game time it took.
  float RunIntoTheEndPit() {
    Place("prefabs/track/HoleFull.json", {0, 0, 14});
    bool lost = false;
    // Unsubscribed before `lost` goes: a later loss (after a revive) would write to a dead frame.
    const auto subscription = level()->OnLoseAction.Subscribe([&lost] { lost = true; });
    StartRun();
    const float start = engine::Time::time();
    for (int i = 0; i < 500 && !lost; ++i) context.Step();
    level()->OnLoseAction.Unsubscribe(subscription);
    EXPECT_TRUE(lost) << "the main tray never fell";
    return engine::Time::time() - start;
  }
};

TEST_F(PlayerTest, SpawnsTheMainTrayWithTheLevelsStartValueOnSlotZero) {
  CollectableStack* main = Main();
  EXPECT_EQ(main->TotalValue, 7);
  EXPECT_EQ(main->ValueText()->text, "7");
  EXPECT_EQ(Column(), std::vector<CollectableStack*>{main});
  EXPECT_EQ(player()->frontCollectableHolderPointsList[0]->CollectedCollectable.get(), main);
  EXPECT_EQ(main->CollectablePointHolder.get(), player()->frontCollectableHolderPointsList[0].get());
  EXPECT_TRUE(main->IsCollected);
  EXPECT_FALSE(main->CanHitPlayer);
  EXPECT_TRUE(player()->CollectedMacaronsList.empty());
  EXPECT_EQ(player()->frontCollectableHolderPointsList.size(), 25u);
  EXPECT_EQ(player()->upCollectableHolderPointsList.size(), 30u);
  EXPECT_FALSE(player()->IsGameStarted);
}

TEST_F(PlayerTest, TheFirstTouchStartsTheRunOnceAndASecondStartDoesNothing) {
  const float z = holder().position().z;
  context.StepSeconds(1.0f);
  EXPECT_EQ(holder().position().z, z) << "moved before the first touch";
  StartRun();
  EXPECT_TRUE(player()->IsGameStarted);
  EXPECT_TRUE(mover().IsFirstTouchHappened);
  EXPECT_EQ(context.gameManager()->GetCameraManager()->CurrentCameraState(), CameraStateHelper::Start);
  EXPECT_GT(holder().position().z, z);

  // A second start of the same level (the UI manager's notification again) changes nothing.
  mover().SetCanMoveForward(false);
  context.ui()->OnStartGame.Raise();
  EXPECT_FALSE(mover().playerCanMoveForward);
  const auto started = [this] {
    const auto lines = context.AnalyticsLines();
    return std::count(lines.begin(), lines.end(), std::string("level_started 1"));
  };
  const auto startedEvents = started();
  EXPECT_EQ(startedEvents, 1);
  StartRun();
  EXPECT_EQ(started(), startedEvents);
}

TEST_F(PlayerTest, AMainTrayInAHoleLosesTheRunWithoutTheDeathAnimationAndTheFailScreenFollowsASecondLater) {
  Carry({4, 6});
  CollectableStack* main = Main();
  const int value = main->TotalValue;
  RunIntoTheEndPit();
  EXPECT_EQ(player()->LastScore, value);
  EXPECT_FALSE(main->gameObject().activeSelf()) << "no death animation: the main tray is hidden";
  EXPECT_FALSE(mover().playerCanMoveForward);
  EXPECT_TRUE(player()->SwerveInputController()->DisableInput());
  EXPECT_FALSE(Shown("Game/UI/GameOverPanel"));

  const float lostAt = engine::Time::time();
  while (!Shown("Game/UI/GameOverPanel") && engine::Time::time() - lostAt < 2.0f) context.Step();
  EXPECT_NEAR(engine::Time::time() - lostAt, 1.0f, 0.03f);
  EXPECT_FALSE(Shown("Game/UI/WinPanel"));
  const auto lines = context.AnalyticsLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "level_failed 1"), lines.end());
  const float z = holder().position().z;
  context.StepSeconds(1.0f);
  EXPECT_EQ(holder().position().z, z) << "the runner stays where the run ended";
}

TEST_F(PlayerTest, AWallThatStopsTheMainTrayWinsAndTheWinScreenShowsTheLevelScoreASecondLater) {
  StartRun();
  context.StepSeconds(0.3f);
  level()->SetScore(140);
  int won = 0;
  level()->OnWinAction.Subscribe([&won] { ++won; });
  // As a wall does it: the main tray leaves the column with the death animation and finishWin.
  Main()->RemoveFromPlayerOnInteract(false, false, false, false, true, true, true);
  EXPECT_EQ(won, 1);
  EXPECT_FALSE(mover().playerCanMoveForward);
  context.StepSeconds(0.9f);
  EXPECT_FALSE(Shown("Game/UI/WinPanel"));
  context.StepSeconds(0.15f);
  EXPECT_TRUE(Shown("Game/UI/WinPanel"));
  EXPECT_FALSE(Shown("Game/UI/GameOverPanel"));
  EXPECT_EQ(context.FindComponent<engine::ui::Text>("Game/UI/HUD/LevelScore")->text, "140");
  const auto lines = context.AnalyticsLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "level_completed 1"), lines.end());
}

TEST_F(PlayerTest, TheBonusRunStartsOnceAtTheBonusSpeedWithSteeringOff) {
  StartRun();
  context.StepSeconds(0.3f);
  player()->transform().SetLocalPosition({1.5f, 0, 0});
  player()->OnBonusStarted();
  EXPECT_TRUE(player()->IsBonusStarted);
  EXPECT_FLOAT_EQ(mover().forwardSpeed, 12.0f);
  EXPECT_FLOAT_EQ(mover().currentMoveSpeed, 12.0f);
  EXPECT_TRUE(player()->SwerveInputController()->DisableInput());
  EXPECT_EQ(context.gameManager()->GetCameraManager()->CurrentCameraState(), CameraStateHelper::Finish);
  EXPECT_EQ(Main()->textRoot->parent(), Main()->textForwardRoot.get());
  mover().forwardSpeed = 20.0f;
  player()->OnBonusStarted();  // the end of the bonus routine calls it again
  EXPECT_FLOAT_EQ(mover().forwardSpeed, 20.0f);
  context.StepSeconds(0.6f);
  EXPECT_NEAR(player()->transform().localPosition().x, 0.0f, 1e-4f) << "recentred on the track";
}

TEST_F(PlayerTest, UpgradeLevelSetsTheMainTraysValueAndTellsTheListeners) {
  int raised = 0;
  player()->OnTotalValueChangedAction.Subscribe([&raised] { ++raised; });
  player()->UpgradeLevel(25);
  EXPECT_EQ(Main()->TotalValue, 25);
  EXPECT_EQ(Main()->collectPoint, 7) << "the upgrade leaves the base value";
  EXPECT_EQ(Main()->ValueText()->text, "25");
  EXPECT_EQ(raised, 1);
  player()->UpgradeIncome(99);
  EXPECT_EQ(Main()->TotalValue, 25);
}

TEST_F(PlayerTest, ReviveRespawnsTheLostValueUntouchableForASecondAtFullSpeed) {
  Carry({4, 6});
  const int value = 7;
  std::vector<engine::Ref<CollectableStack>> before(player()->CollectedCollectableStacksList);
  StartRun();
  context.StepSeconds(0.5f);
  // Struck as an obstacle strikes it: the other trays stay on the column.
  Main()->RemoveFromPlayerOnInteract(false, false, false, false, true, true, false);
  EXPECT_EQ(player()->LastScore, value);
  EXPECT_EQ(Column().size(), 3u);
  context.StepSeconds(1.1f);
  ASSERT_TRUE(Shown("Game/UI/GameOverPanel"));
  EXPECT_FALSE(Shown("Game/UI/HUD")) << "the fail panel takes the HUD away";

  int lossUndone = 0;
  level()->OnLoseReverseAction.Subscribe([&lossUndone] { ++lossUndone; });
  player()->Revive();
  CollectableStack* revived = Main();
  ASSERT_NE(revived, nullptr);
  EXPECT_FALSE(revived->TriggerCollider()->enabled());
  EXPECT_FALSE(Shown("Game/UI/GameOverPanel"));
  EXPECT_TRUE(Shown("Game/UI/HUD")) << "and gives it back with play";
  EXPECT_FALSE(player()->SwerveInputController()->DisableInput());
  EXPECT_EQ(lossUndone, 1);
  context.Step();
  EXPECT_FLOAT_EQ(mover().currentMoveSpeed, mover().forwardSpeed) << "no ramp after a revive";
  for (const auto& tray : before) EXPECT_EQ(tray.get(), nullptr) << "the old trays are gone";
  EXPECT_EQ(Column(), std::vector<CollectableStack*>{revived});

  context.Step(5);
  EXPECT_EQ(revived->TotalValue, value);
  EXPECT_EQ(revived->ValueText()->text, std::to_string(value));
  context.StepSeconds(0.8f);
  EXPECT_FALSE(revived->TriggerCollider()->enabled());
  context.StepSeconds(0.25f);
  EXPECT_TRUE(revived->TriggerCollider()->enabled());
  const auto lines = context.AnalyticsLines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("rw_revive", 0) == 0; }));
}

// The revived tray stands where the old one fell, at the gap's edge: for its second it does not
// fall either, and so goes on across the gap with the value it had.
TEST_F(PlayerTest, ARevivedMainTrayCrossesTheGapItFellIntoAndKeepsItsValue) {
  Carry({4, 6});
  const int value = Main()->TotalValue;
  RunIntoTheEndPit();
  context.StepSeconds(1.1f);
  ASSERT_TRUE(Shown("Game/UI/GameOverPanel"));
  player()->Revive();
  engine::Ref<CollectableStack> revived(Main());
  context.StepSeconds(1.5f);
  ASSERT_NE(revived.get(), nullptr);
  EXPECT_TRUE(revived->IsCollected) << "fell into the gap again";
  EXPECT_TRUE(revived->CanInteract);
  EXPECT_EQ(revived->TotalValue, value);
  EXPECT_GT(revived->transform().position().z, 18.0f) << "across the gap (14 +- 2)";
  EXPECT_FALSE(Shown("Game/UI/GameOverPanel"));
  // Its second is over: the next gap takes it as any other.
  Place("prefabs/track/HoleFull.json", {0, 0, holder().position().z + 12});
  ASSERT_TRUE(revived->TriggerCollider()->enabled());
  for (int i = 0; i < 200 && revived->IsCollected; ++i) context.Step();
  EXPECT_FALSE(revived->IsCollected);
}

}  // namespace
