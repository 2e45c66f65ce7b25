// Solid obstacles, movers and the recentring trigger on the real runner: what a strike does to
// the column, the runner's speed and the run.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "game/hazards/MoveToZero.h"
#include "game/hazards/Mover.h"
#include "game/hazards/SolidObstacle.h"
#include "game/runner/OperatorBase.h"
#include "engine/physics/BoxCollider.h"
#include "HazardTestKit.h"
#include "sdk/haptics/RecordingHaptics.h"

namespace {

using Game::Scripts::InGame::SolidObstacle;
using ObstacleTest = kvtest::HazardTest;

// The strike comes from a real collision during the run, not from a direct OnTrayHit call as in
// the next two tests. LastScore ends at 7, the value of the main tray.
TEST_F(ObstacleTest, AnObstacleOnTheMainTrayEndsTheRunAsLostWithTheFailScreen) {
  auto& obstacle = PlaceWith<SolidObstacle>("prefabs/hazards/ObstacleCollapse.json", {0, 0, 10});
  context.TakeTrace();
  StartRun();
  ASSERT_TRUE(StepUntil([&] { return Shown("Game/UI/GameOverPanel"); }, 6.0f));
  EXPECT_FALSE(Shown("Game/UI/WinPanel"));
  EXPECT_TRUE(Contains(context.TakeTrace(), "OnFailCase"));
  EXPECT_TRUE(obstacle.gameObject().GetComponent<engine::Collider>()->enabled())
      << "the main tray's hit does not disable even a collapsing obstacle";
  EXPECT_EQ(player()->LastScore, 7);
}

// The column reads 7, 3, 4, 5 starting at the main tray, so Column()[2] is the tray of 4. Striking
// it takes away 4 and 5 and leaves 7 and 3. OnTrayHit is called directly and the run is not
// started, so where the obstacle stands has no part in the result.
TEST_F(ObstacleTest, ACarriedTrayStruckIsRetiredTheRunnerPushedBackAndTheCollapsingBlockLowered) {
  Carry({3, 4, 5});
  auto& obstacle = PlaceWith<SolidObstacle>("prefabs/hazards/ObstacleCollapse.json", {0, 0, 30});
  // These are Refs because the tray, its number and its object are destroyed while the test still
  // holds them: a Ref then reads as null, where a plain reference would dangle. They are taken
  // before the strike, since afterwards Column() no longer leads to the tray.
  engine::Ref<CollectableStack> struck(Column()[2]);
  engine::Ref<engine::GameObject> number(struck->ValueText()->gameObject());
  engine::Ref<engine::GameObject> struckObject(struck->gameObject());
  // The block sinks by 10 from this height. After 0.1 seconds it must be between 2 and 10 lower,
  // which rules out a jump, and after 0.3 it rests at 10 lower.
  const float meshY = obstacle.meshRoot->position().y;
  obstacle.OnTrayHit(*struck);
  EXPECT_EQ(ColumnValues(), (std::vector<int>{7, 3})) << "the tray and the one beyond it leave";
  EXPECT_FALSE(number->activeInHierarchy()) << "its number goes with it at once";
  EXPECT_FALSE(struckObject->activeInHierarchy());
  EXPECT_FLOAT_EQ(mover().currentMoveSpeed, -10.0f);
  EXPECT_FALSE(obstacle.gameObject().GetComponent<engine::Collider>()->enabled());
  context.StepSeconds(0.1f);
  const float halfway = obstacle.meshRoot->position().y;
  EXPECT_LT(halfway, meshY - 2.0f);
  EXPECT_GT(halfway, meshY - 10.0f);
  context.StepSeconds(0.2f);
  EXPECT_FLOAT_EQ(obstacle.meshRoot->position().y, meshY - 10.0f);
  EXPECT_EQ(struck.get(), nullptr);
  EXPECT_EQ(number.get(), nullptr);
  EXPECT_EQ(struckObject.get(), nullptr) << "nothing of the tray stays on the track";
  EXPECT_GE(context.vendor().haptics().Played().size(), 1u);
}

// One obstacle takes three hits in turn: the main tray passes because of ignoreMain, a loose tray
// changes neither the runner's speed nor its own CanHitPlayer, and the carried 3 is struck off,
// leaving 7 alone.
TEST_F(ObstacleTest, IgnoreMainLetsTheMainTrayPassButStillStrikesTheOthersAndLooseTraysCauseNothing) {
  Carry({3});
  auto& obstacle = PlaceWith<SolidObstacle>("prefabs/hazards/Obstacle.json", {0, 0, 30});
  obstacle.ignoreMain = true;
  obstacle.OnTrayHit(*Main());
  EXPECT_EQ(ColumnValues(), (std::vector<int>{7, 3}));
  CollectableStack& loose = PlaceTray(9, {3, 0, 60});
  const float speed = mover().currentMoveSpeed;
  obstacle.OnTrayHit(loose);
  EXPECT_FLOAT_EQ(mover().currentMoveSpeed, speed);
  EXPECT_TRUE(loose.CanHitPlayer);
  obstacle.OnTrayHit(*Column()[1]);
  EXPECT_EQ(ColumnValues(), (std::vector<int>{7}));
  EXPECT_TRUE(obstacle.gameObject().GetComponent<engine::Collider>()->enabled()) << "no disableOnHit";
}

TEST_F(ObstacleTest, AnOperatorRidingOnTheMainTrayIsKnockedAwayAndAStandingOneIsLeftAlone) {
  using Game::Scripts::InGame::OperatorBase;
  auto& standing = PlaceWith<OperatorBase>("prefabs/gates/AddOperator.json", {3, 0, 40});
  engine::Ref<OperatorBase> riding(&PlaceWith<OperatorBase>("prefabs/gates/MultiplyOperator.json", {0, 0, 200}));
  riding->OnCollected(Main()->transform());
  context.StepSeconds(0.5f);
  ASSERT_EQ(player()->LastOperator().get(), riding.get());
  auto& obstacle = PlaceWith<SolidObstacle>("prefabs/hazards/ObstacleCollapse.json", {0, 0, 12});
  // With ignoreMain the main tray's own contact does not end the run, so the operator's hit is
  // what the rest of the test sees.
  obstacle.ignoreMain = true;
  obstacle.canStun = false;
  obstacle.OnOperatorHit(standing);
  EXPECT_FALSE(standing.IsThrown());
  EXPECT_TRUE(obstacle.gameObject().GetComponent<engine::Collider>()->enabled()) << "a standing operator passes";
  auto& haptics = context.vendor().haptics();
  haptics.Clear();
  StartRun();
  ASSERT_TRUE(StepUntil([&] { return riding->IsThrown(); }, 4.0f));
  EXPECT_EQ(player()->LastOperator().get(), nullptr) << "a thrown operator no longer waits";
  ASSERT_FALSE(haptics.Played().empty());
  EXPECT_EQ(haptics.Played().back().preset, sdk::HapticPreset::Failure);
  EXPECT_FALSE(obstacle.gameObject().GetComponent<engine::Collider>()->enabled()) << "the operator's hit collapses it";
  context.StepSeconds(1.5f);
  EXPECT_EQ(riding.get(), nullptr);
  // A waiting multiply operator would have merged with this tray. That it still reads 5 after 0.4
  // seconds shows the throw left none behind.
  Carry({5});
  context.StepSeconds(0.4f);
  EXPECT_EQ(ColumnValues(), (std::vector<int>{7, 5})) << "no operator merges the next tray";
  EXPECT_FALSE(Shown("Game/UI/GameOverPanel"));
}

TEST_F(ObstacleTest, TheRunnerIsPushedBackByAStunAndRampsUpToItsSpeedAgain) {
  auto& obstacle = PlaceWith<SolidObstacle>("prefabs/hazards/Obstacle.json", {0, 0, 80});
  StartRun();
  context.StepSeconds(1.0f);
  const float z = holder().position().z;
  // Called by hand so that the moment of the stun is known: z was read just before it, and 0.2
  // seconds later the holder must be behind that mark.
  obstacle.OnPlayerHit(*player());
  context.StepSeconds(0.2f);
  EXPECT_LT(holder().position().z, z) << "moving backwards for a moment";
  context.StepSeconds(3.0f);
  EXPECT_FLOAT_EQ(mover().currentMoveSpeed, mover().forwardSpeed);
}

TEST_F(ObstacleTest, AMoverGoesOutAndBackForever) {
  auto& moving = PlaceWith<Game::Scripts::InGame::Mover>("prefabs/hazards/ObstacleMoving.json", {-2, 0, 60});
  const float leg = moving.duration;
  context.StepSeconds(leg);
  EXPECT_NEAR(moving.transform().position().x, -2.0f + moving.moveDistance, 0.05f);
  context.StepSeconds(leg);
  EXPECT_NEAR(moving.transform().position().x, -2.0f, 0.05f);
  // The third leg tells a loop from a single round trip: x goes from -2 out by moveDistance, back
  // to -2 and out again.
  context.StepSeconds(leg);
  EXPECT_NEAR(moving.transform().position().x, -2.0f + moving.moveDistance, 0.05f);
}

TEST_F(ObstacleTest, MoveToZeroSlidesTheRunnerToTheMiddleAndKeepsSteeringOff) {
  engine::GameObject& trigger = engine::GameObject::Create("Centre", &level()->transform());
  trigger.transform().SetPosition({0, 0, 12});
  auto& box = trigger.AddComponent<engine::BoxCollider>();
  box.SetIsTrigger(true);
  // Eight wide around x 0, so it reaches 4 to each side and catches the runner starting 2.5 off
  // the middle.
  box.SetSize({8, 3, 1});
  trigger.AddComponent<Game::Scripts::InGame::MoveToZero>();
  player()->transform().SetLocalPosition({2.5f, 0, 0});
  StartRun();
  // The trigger's collider going off is the sign that it has fired. Steering must be off at that
  // moment and still off once the slide has brought x near 0.
  ASSERT_TRUE(StepUntil([&] { return !trigger.GetComponent<engine::Collider>()->enabled(); }, 4.0f));
  EXPECT_TRUE(player()->SwerveInputController()->DisableInput());
  context.StepSeconds(0.3f);
  EXPECT_NEAR(player()->transform().localPosition().x, 0.0f, 0.2f);
  EXPECT_TRUE(player()->SwerveInputController()->DisableInput());
}

}  // namespace
