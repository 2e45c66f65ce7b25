// Value walls and the finish line on the real runner: the coins and score they pay and how the
// rush ends.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "game/frame/UIManager.h"
#include "game/services/CameraManager.h"
#include "game/hazards/EnemyCollectable.h"
#include "game/hazards/FinishLine.h"
#include "game/hazards/WallBase.h"
#include "HazardTestKit.h"

namespace {

using Game::Scripts::InGame::WallBase;
using Game::Scripts::InGame::Finish::FinishLine;
using Game::Scripts::InGame::EnemyCollectable;
using KelvorCore::Scripts::CameraStateHelper;
using WallTest = kvtest::HazardTest;

// A main tray struck down by an enemy just before the finish and revived: its trigger stays off
// for a second, the runner runs on through the enemy, and the finish pieces ahead are reached
// within that second.
class ReviveBeforeTheFinishTest : public kvtest::HazardTest {
 protected:
  // The enemy's 50 beats the main tray's 7, which brings up the fail screen. Callers place the
  // finish pieces first, because the short time with the trigger off starts at Revive. It returns
  // void, as gtest's ASSERT macros require.
  void LoseToAnEnemyAndRevive() {
    PlaceWith<EnemyCollectable>("prefabs/hazards/Enemy.json", {0, 0, 12}).value = 50;
    StartRun();
    ASSERT_TRUE(StepUntil([&] { return Shown("Game/UI/GameOverPanel"); }, 6.0f));
    player()->Revive();
    ASSERT_NE(Main(), nullptr);
    ASSERT_FALSE(Main()->TriggerCollider()->enabled());
  }
  bool TriggerOff() const { return !Main()->TriggerCollider()->enabled(); }
};

// Seven beats 6. At income 1, PerCoin(1, 4) is 2, so four coins make 8. The level score must have
// it as soon as the wall's collider is off, while the money is given time to reach the counter.
// The extra 1.5 seconds at the end show that nothing is paid twice and that the level is not won
// by a beaten wall.
TEST_F(WallTest, ABeatenWallOpensItsPinPaysFourCoinsOfTwoAndAddsEightToTheLevelScore) {
  SetIncome(1.0f);
  auto& wall = PlaceWith<WallBase>("prefabs/hazards/ValueWall.json", {0, 0, 12});
  wall.value = 6;
  wall.spawnParticleCount = 4;
  const int money = Money();
  StartRun();
  ASSERT_TRUE(StepUntil([&] { return !wall.gameObject().GetComponent<engine::Collider>()->enabled(); }, 4.0f));
  EXPECT_EQ(level()->Score(), 8);
  EXPECT_EQ(Main()->TotalValue, 7) << "the main tray keeps its value";
  ASSERT_TRUE(StepUntil([&] { return Money() == money + 8; }, 4.0f)) << Money();
  EXPECT_NEAR(wall.pinRoot->localEulerAngles().y, 0.0f, 0.5f) << "the pin swung open";
  EXPECT_TRUE(Main()->IsCollected) << "and runs on";
  context.StepSeconds(1.5f);
  EXPECT_FALSE(Shown("Game/UI/WinPanel"));
  EXPECT_EQ(Money(), money + 8);
}

TEST_F(WallTest, PerCoinRoundsHalvesToEven) {
  struct Case {
    float income;
    int coins, perCoin;
  };
  // These cases fit ten times the income divided by the coins: 10 / 4 and 5 / 2 are both 2.5 and
  // give 2, and 15 / 2 is 7.5 and gives 8. Rounding halves up would turn 2.5 into 3. No coins at
  // all gives the same 10 as one coin.
  for (const Case& c : {Case{1, 4, 2}, Case{1, 1, 10}, Case{0.5f, 2, 2}, Case{1.5f, 2, 8}, Case{1, 0, 10}}) {
    EXPECT_EQ(WallBase::PerCoin(c.income, c.coins), c.perCoin) << c.income << " " << c.coins;
  }
}

// The wall of 3 is beaten and pays 8; the wall of 7 ties with the main tray, and a tie is enough
// to stop it and win the level.
TEST_F(WallTest, AWallAsStrongAsTheMainTrayStopsItAndTheLevelIsWonWithTheLevelScoreShown) {
  auto& weak = PlaceWith<WallBase>("prefabs/hazards/ValueWall.json", {0, 0, 12});
  weak.value = 3;
  auto& tie = PlaceWith<WallBase>("prefabs/hazards/ValueWall.json", {0, 0, 20});
  tie.value = 7;
  SetIncome(1.0f);
  context.TakeTrace();
  StartRun();
  ASSERT_TRUE(StepUntil([&] { return Shown("Game/UI/WinPanel"); }, 8.0f));
  EXPECT_TRUE(Contains(context.TakeTrace(), "OnWinCase"));
  EXPECT_EQ(level()->Score(), 8) << "only the beaten wall paid: four coins of two";
  EXPECT_EQ(context.ui()->levelScoreText->text, "8");
}

TEST_F(WallTest, TheInstantWallEndsTheRunWhateverTheValueAndPaysItsFixedBurstButNoScore) {
  auto& wall = PlaceWith<WallBase>("prefabs/hazards/InstantWall.json", {0, 0, 12});
  wall.value = 1;
  wall.spawnParticleCount = 3;
  wall.perValue = 10;
  const int money = Money();
  StartRun();
  ASSERT_TRUE(StepUntil([&] { return Shown("Game/UI/WinPanel"); }, 8.0f));
  EXPECT_EQ(level()->Score(), 0);
  // Three coins of 10. The counter is read without a further wait, so the burst must be in it by
  // the time the win panel is up.
  EXPECT_EQ(Money(), money + 30);
}

TEST_F(WallTest, TheFinishLineSplitsTraysIntoCoins) {
  struct Case {
    int value, coins, perCoin;
  };
  // The split may miss the value by a little: 25 becomes 3 coins of 8, which is 24, and 15 becomes
  // 2 of 8, which is 16. Values of zero or less give no coins.
  for (const Case& c : {Case{25, 3, 8}, Case{10, 1, 10}, Case{1, 1, 1}, Case{15, 2, 8}, Case{0, 0, 0}, Case{-4, 0, 0}}) {
    const FinishLine::CoinSplit split = FinishLine::SplitCoins(c.value);
    EXPECT_EQ(split.coins, c.coins) << c.value;
    EXPECT_EQ(split.perCoin, c.perCoin) << c.value;
  }
}

TEST_F(WallTest, CarriedTraysCrossingTheFinishLineAreCashedAndTheMainTrayStartsTheRush) {
  Carry({25, 10});
  PlaceWith<FinishLine>("prefabs/finish/FinishLine.json", {0, 0, 14});
  const int money = Money();
  StartRun();
  ASSERT_TRUE(StepUntil([&] { return player()->IsBonusStarted; }, 5.0f));
  EXPECT_NE(player()->FinishLine.get(), nullptr);
  EXPECT_EQ(ColumnValues().size(), 3u) << "cashed trays are retired but keep their slots until the run ends";
  EXPECT_FLOAT_EQ(mover().forwardSpeed, player()->bonusSpeed);
  EXPECT_TRUE(player()->SwerveInputController()->DisableInput());
  // The tray of 25 pays 3 coins of 8 and the tray of 10 pays one of 10, hence 34 and not 35.
  ASSERT_TRUE(StepUntil([&] { return Money() == money + 34; }, 4.0f)) << "24 + 10 reached the counter: " << Money();
}

TEST_F(ReviveBeforeTheFinishTest, TheLineStartsTheRushWhereTheRevivedTrayCrossesIt) {
  PlaceWith<FinishLine>("prefabs/finish/FinishLine.json", {0, 0, 18});
  LoseToAnEnemyAndRevive();
  // The wait allows two seconds, but the trigger is off only for the first after the revival, so a
  // rush that began when the trigger came back would fail the next check.
  ASSERT_TRUE(StepUntil([&] { return player()->IsBonusStarted; }, 2.0f));
  EXPECT_TRUE(TriggerOff()) << "met within the second the trigger is off";
  EXPECT_NE(player()->FinishLine.get(), nullptr);
  EXPECT_NEAR(Main()->transform().position().z, 18.0f, 1.5f) << "at the line, not a second later";
  EXPECT_FLOAT_EQ(mover().forwardSpeed, player()->bonusSpeed);
  EXPECT_TRUE(player()->SwerveInputController()->DisableInput());
  EXPECT_EQ(context.gameManager()->GetCameraManager()->CurrentCameraState(), CameraStateHelper::Finish);
  context.StepSeconds(1.0f);
  EXPECT_FALSE(TriggerOff());
  EXPECT_TRUE(Main()->IsCollected) << "the enemy behind did not strike the tray again";
}

TEST_F(ReviveBeforeTheFinishTest, TheWallsPayAndStopTheRevivedTrayAsTheyWouldWithItsTriggerOn) {
  SetIncome(1.0f);
  auto& weak = PlaceWith<WallBase>("prefabs/hazards/ValueWall.json", {0, 0, 16});
  weak.value = 3;
  auto& tie = PlaceWith<WallBase>("prefabs/hazards/ValueWall.json", {0, 0, 19});
  tie.value = 7;
  LoseToAnEnemyAndRevive();
  // Waits on the tied wall's collider and not on the win panel, so that TriggerOff() is read at
  // the moment of contact, before the second has run out.
  ASSERT_TRUE(StepUntil([&] { return !tie.gameObject().GetComponent<engine::Collider>()->enabled(); }, 2.0f));
  EXPECT_TRUE(TriggerOff());
  EXPECT_EQ(level()->Score(), 8) << "the beaten wall paid four coins of two";
  EXPECT_FALSE(Main()->IsCollected) << "the wall as strong as the tray stopped it";
  EXPECT_TRUE(StepUntil([&] { return Shown("Game/UI/WinPanel"); }, 3.0f));
}

}  // namespace
