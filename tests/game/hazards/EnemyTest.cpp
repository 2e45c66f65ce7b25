// Numbered enemies against the real column, and the formation kit's points and soldiers.
#include <gtest/gtest.h>

#include "engine/math/Mathf.h"
#include "game/hazards/ArmyBase.h"
#include "game/hazards/BossBase.h"
#include "game/hazards/BoxFormation.h"
#include "game/hazards/EnemyCollectable.h"
#include "game/hazards/FormationTarget.h"
#include "game/hazards/RadialFormation.h"
#include "game/runner/OperatorBase.h"
#include "HazardTestKit.h"

namespace {

using Game::Scripts::InGame::ArmyBase;
using Game::Scripts::InGame::EnemyCollectable;
using EnemyTest = kvtest::HazardTest;

TEST_F(EnemyTest, TheMainTrayBeatsAnEqualEnemyAndAbsorbsItsValue) {
  auto& enemy = PlaceWith<EnemyCollectable>("prefabs/hazards/Enemy.json", {0, 0, 12});
  enemy.value = 7;
  // The Ref reads null once the enemy is destroyed, so the test can wait for its death without
  // touching the plain reference.
  engine::Ref<EnemyCollectable> alive(enemy);
  context.Step(3);
  EXPECT_TRUE(enemy.IsLessThanPlayer) << "7 against 7: the main tray is at least as strong";
  StartRun();
  ASSERT_TRUE(StepUntil([&] { return alive.get() == nullptr; }, 5.0f));
  // The main tray starts at 7 and gains the enemy's 7. The gain has its own wait because it may
  // arrive after the enemy is gone.
  ASSERT_TRUE(StepUntil([&] { return Main()->TotalValue == 14; }, 2.0f)) << Main()->TotalValue;
  EXPECT_EQ(ColumnValues(), (std::vector<int>{14}));
  EXPECT_FALSE(Shown("Game/UI/GameOverPanel"));
}

TEST_F(EnemyTest, AnOperatorThatTouchesAnEnemyIsKnockedAwayBeforeTheMainTrayAbsorbsIt) {
  using Game::Scripts::InGame::OperatorBase;
  // Placed far down the track, so that it joins through the direct OnCollected call and not by
  // being run over.
  engine::Ref<OperatorBase> riding(&PlaceWith<OperatorBase>("prefabs/gates/MultiplyOperator.json", {0, 0, 200}));
  riding->OnCollected(Main()->transform());
  context.StepSeconds(0.5f);
  ASSERT_EQ(player()->LastOperator().get(), riding.get());
  auto& enemy = PlaceWith<EnemyCollectable>("prefabs/hazards/Enemy.json", {0, 0, 12});
  enemy.value = 3;
  engine::Ref<EnemyCollectable> alive(enemy);
  context.Step(3);
  StartRun();
  ASSERT_TRUE(StepUntil([&] { return riding->IsThrown(); }, 4.0f));
  EXPECT_NE(alive.get(), nullptr) << "the operator rides ahead of the main tray";
  EXPECT_EQ(enemy.value, 3) << "an operator takes nothing off the enemy";
  // An equal or weaker enemy is absorbed whole: 7 + 3 = 10, with nothing lost to the operator's
  // earlier hit.
  ASSERT_TRUE(StepUntil([&] { return alive.get() == nullptr && Main()->TotalValue == 10; }, 4.0f))
      << Main()->TotalValue;
  // Standing operators are thrown too: the enemy runs ahead along the track into them.
  auto& standing = PlaceWith<OperatorBase>("prefabs/gates/AddOperator.json", {3, 0, 80});
  auto& other = PlaceWith<EnemyCollectable>("prefabs/hazards/Enemy.json", {3, 0, 70});
  // Calls the hit handler directly, so this part depends neither on movement nor on collision.
  other.OnOperatorHit(standing);
  EXPECT_TRUE(standing.IsThrown());
}

TEST_F(EnemyTest, AStrongerEnemyKillsTheMainTrayAndStopsWhenTheLevelIsLost) {
  auto& enemy = PlaceWith<EnemyCollectable>("prefabs/hazards/Enemy.json", {0, 0, 14});
  enemy.value = 8;
  context.Step(3);
  EXPECT_FALSE(enemy.IsLessThanPlayer);
  // Kept to compare with the colour after the upgrade, when the enemy has become the weaker side.
  const engine::Color stronger = enemy.baseRenderer->baseColor();
  StartRun();
  ASSERT_TRUE(StepUntil([&] { return Shown("Game/UI/GameOverPanel"); }, 6.0f));
  EXPECT_TRUE(enemy.IsMoveStopped);
  // Winning costs the enemy nothing: it keeps its 8 after killing the tray worth 7.
  EXPECT_EQ(enemy.value, 8);
  // The colours follow the main tray's value at once, without a tween.
  player()->UpgradeLevel(9);
  // No frame is stepped after the upgrade, so flag and colour must both be updated within that
  // call.
  EXPECT_TRUE(enemy.IsLessThanPlayer);
  EXPECT_NE(enemy.baseRenderer->baseColor(), stronger);
}

TEST_F(EnemyTest, AChainOfSmallTraysWearsAnEnemyDownTrayByTrayUntilItDies) {
  auto& enemy = PlaceWith<EnemyCollectable>("prefabs/hazards/Enemy.json", {0, 0, 60});
  enemy.value = 6;
  context.Step(3);
  Carry({1, 2, 3});
  engine::Ref<EnemyCollectable> alive(enemy);
  // A copy of the column, main tray at index 0. The column shrinks with each hit, but indices 3, 2
  // and 1 here still name the trays worth 3, 2 and 1.
  const std::vector<CollectableStack*> trays = Column();
  // The outermost tray reaches the enemy first.
  auto hit = [&](CollectableStack* tray) { enemy.OnStackHit(*tray); };
  // A hit takes the tray's value off the enemy and removes the tray: 6 - 3 = 3, then 3 - 2 = 1
  // with the next one.
  hit(trays[3]);
  EXPECT_EQ(enemy.value, 3);
  EXPECT_EQ(ColumnValues(), (std::vector<int>{7, 1, 2}));
  hit(trays[2]);
  EXPECT_EQ(enemy.value, 1);
  EXPECT_EQ(ColumnValues(), (std::vector<int>{7, 1}));
  hit(trays[1]);
  EXPECT_EQ(ColumnValues(), (std::vector<int>{7}));
  // The enemy's destruction is checked only after a frame has run.
  context.Step();
  EXPECT_EQ(alive.get(), nullptr) << "its value went below zero";
}

TEST_F(EnemyTest, FormationPointCounts) {
  engine::GameObject& object = engine::GameObject::Create("Army", &level()->transform());
  auto& box = object.AddComponent<Game::Scripts::InGame::BoxFormation>();
  box._hollow = true;
  // The rim of a 5 by 5 box: 25 points less the inner 3 by 3 leaves 16.
  EXPECT_EQ(box.EvaluatePoints().size(), 16u);
  box._hollow = false;
  box._nthOffset = 0.5f;
  const auto full = box.EvaluatePoints();
  ASSERT_EQ(full.size(), 25u);
  // The first two points belong to the same column along x, so their difference is the row offset
  // alone.
  EXPECT_FLOAT_EQ(full[1].x - full[0].x, 0.5f) << "odd rows shift along x";
  // Noise of frequency 0 samples the noise at the origin for every point: a constant shift.
  const float shift = engine::Mathf::PerlinNoise(0.0f, 0.0f);
  // The box is centred, so a width of 5 puts the first column at -2.5 before the noise is added.
  EXPECT_FLOAT_EQ(full[0].x, -2.5f + shift);
  auto& radial = engine::GameObject::Create("Ring", &level()->transform()).AddComponent<Game::Scripts::InGame::RadialFormation>();
  radial._amount = 10;
  radial._rings = 3;
  const auto rings = radial.EvaluatePoints();
  // Ten points over three rings give 10 / 3 = 3 for each ring in whole numbers; the remainder is
  // dropped, leaving 9.
  ASSERT_EQ(rings.size(), 9u);
  EXPECT_NEAR(rings[0].x, 1.0f + shift, 1e-5f);
  EXPECT_NEAR(rings[3].x, 2.0f + shift, 1e-5f) << "the second ring is one ring offset further out";
  // No rings must give an empty list, although the amount is divided by the number of rings.
  radial._rings = 0;
  EXPECT_TRUE(radial.EvaluatePoints().empty());
}

TEST_F(EnemyTest, AnArmySpawnsAllButTheLastPointAndRepacksHalfASecondAfterTheLastDeath) {
  engine::GameObject& object = engine::GameObject::Create("Army", &level()->transform());
  object.transform().SetPosition({0, 0, 40});
  auto& box = object.AddComponent<Game::Scripts::InGame::BoxFormation>();
  box._unitWidth = 5;
  box._unitDepth = 2;
  auto& army = object.AddComponent<ArmyBase>();
  army.soldierTemplate = context.Prefab<Game::Scripts::InGame::FormationTarget>("prefabs/hazards/Soldier.json");
  army.spawnParent = &object.transform();
  context.Step();
  ASSERT_EQ(army.Points().size(), 10u);
  // Asks for far more than fit: with 5 by 2 = 10 points the army stops at 9, and FillAllPoints
  // then takes the last one.
  army.Spawn(100);
  EXPECT_EQ(army.SpawnedSoldiers().size(), 9u);
  army.FillAllPoints();
  EXPECT_EQ(army.SpawnedSoldiers().size(), 10u);
  auto* first = army.SpawnedSoldiers()[0].get();
  // Taken before the kill, since the soldiers' places in the list may shift afterwards.
  auto* third = army.SpawnedSoldiers()[2].get();
  first->Kill();
  EXPECT_TRUE(army.DisableFormation);
  EXPECT_EQ(third->FollowIndex, 2) << "slots are kept while deaths come";
  // Just past the half second without a further death after which the army repacks.
  context.StepSeconds(0.6f);
  EXPECT_FALSE(army.DisableFormation);
  EXPECT_EQ(third->FollowIndex, 1) << "then the soldiers close the gap";
  // Time for the soldier to walk to its new slot. Points are relative to the army, so its position
  // is added for the comparison.
  context.StepSeconds(2.0f);
  EXPECT_NEAR((third->transform().position() - (army.transform().position() + army.Points()[1])).magnitude(), 0.0f,
              0.01f);
}

TEST_F(EnemyTest, ABossIsBuiltWithTheLevelsHealthAndDiesOnTheFirstHit) {
  auto& boss = PlaceWith<Game::Scripts::InGame::BossBase>("prefabs/hazards/Boss.json", {0, 0, 80});
  EXPECT_EQ(boss.CurrentHealth, 1);
  EXPECT_EQ(boss.healthTextField->text, "1");
  boss.TakeDamage(1);
  // No frame passes after the hit: health, the level's flag and the switched-off object must all
  // change within TakeDamage. The boss is only deactivated at this point, so it can still be read.
  EXPECT_EQ(boss.CurrentHealth, 0);
  EXPECT_TRUE(level()->IsBossDeath());
  EXPECT_FALSE(boss.gameObject().activeSelf());
}

// Once the hand-made levels are done the game plays its pool for good, and the pool grows
// harder with the pool levels played: the shipped trays' numbers grow gently, the enemies' and
// the negative trays' faster, over the first twenty, then hold. The main tray starts where the
// level and the start upgrade put it; outside the pool nothing is scaled.
TEST_F(EnemyTest, ThePoolsNumbersGrowOverItsFirstTwentyLevelsEnemiesFasterThanTraysThenHold) {
  auto* levels = context.levelManager();
  struct Values {
    int tray, negative, enemy, main;
  };
  const auto valuesAt = [&](bool pool, int played) {
    // Pool mode and the played count are set before LoadLevel, so that the level and everything
    // placed in it start with them.
    levels->SetIsRandom(pool);
    context.gameManager()->GetActiveSaveData().playedRandomLevelCount = played;
    levels->randomLevelList.clear();  // the runner's own level, not a pool level
    levels->LoadLevel(0);
    context.Step(2);
    Values v{};
    // Base values of 100 make the results read as percentages. The trays are read straight after
    // placing, while the enemy needs the frames below.
    v.tray = PlaceTray(100, {0, 0, 150}).TotalValue;
    v.negative = PlaceTray(-100, {0, 0, 170}).TotalValue;
    auto& enemy = PlaceWith<EnemyCollectable>("prefabs/hazards/Enemy.json", {0, 0, 190});
    enemy.value = 100;
    context.Step(3);  // an enemy sets its value two frames after it starts
    v.enemy = enemy.value;
    v.main = Main()->TotalValue;
    return v;
  };
  const Values first = valuesAt(true, 0);
  EXPECT_EQ(first.tray, 100);
  EXPECT_EQ(first.negative, -100);
  EXPECT_EQ(first.enemy, 100);
  int tray = first.tray, negative = first.negative, enemy = first.enemy;
  for (int played : {5, 10, 15, 20}) {
    SCOPED_TRACE(played);
    // Each round is compared with the one before it, starting from the unscaled level 0, so growth
    // must show in every step of five levels and not just overall.
    const Values v = valuesAt(true, played);
    EXPECT_GT(v.tray, tray);
    EXPECT_LT(v.negative, negative);
    EXPECT_GT(v.enemy, enemy);
    EXPECT_GT(v.enemy - enemy, v.tray - tray) << "the enemies outgrow the trays";
    EXPECT_EQ(v.main, 7) << "the level's start value";
    tray = v.tray, negative = v.negative, enemy = v.enemy;
  }
  // Here the variables hold the values for 20 played levels, so these are the caps: at most one
  // and a half times for a tray and twice for an enemy.
  EXPECT_LE(tray, 150) << "gently";
  EXPECT_LE(enemy, 200);
  const Values held = valuesAt(true, 60);
  EXPECT_EQ(held.tray, tray);
  EXPECT_EQ(held.negative, negative);
  EXPECT_EQ(held.enemy, enemy);
  // The same count of 60 outside the pool: the saved number alone must not scale anything.
  const Values handMade = valuesAt(false, 60);
  EXPECT_EQ(handMade.tray, 100);
  EXPECT_EQ(handMade.negative, -100);
  EXPECT_EQ(handMade.enemy, 100);
}

}  // namespace
