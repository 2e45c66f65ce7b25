// The tray column: trays joining on the next slot with the pulse wave, the cut by an obstacle,
// a full column, and merges into the main tray.
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Time.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "RunnerTestKit.h"

namespace {

using TrayColumnTest = kvtest::RunnerTest;

TEST_F(TrayColumnTest, ALooseTrayJoinsOnSlotTwoWithAPulseWaveFromItBackToTheMainTray) {
  Carry({3});
  CollectableStack& loose = PlaceTray(5, {0, 0, 8});
  EXPECT_TRUE(loose.CanHitPlayer);
  StartRun();
  // The run moves the column up to the loose tray at z 8; the loop gives up after 200 steps, 4
  // seconds at 0.02 s each.
  for (int i = 0; i < 200 && Column().size() < 3; ++i) context.Step();
  ASSERT_EQ(ColumnValues(), (std::vector<int>{7, 3, 5}));
  EXPECT_EQ(Column()[2], &loose);
  EXPECT_EQ(loose.CollectablePointHolder.get(), player()->frontCollectableHolderPointsList[2].get());
  EXPECT_EQ(player()->frontCollectableHolderPointsList[2]->CollectedCollectable.get(), &loose);
  EXPECT_EQ(loose.transform().parent(), &player()->frontCollectableHolderPointsList[2]->transform());
  EXPECT_TRUE(loose.IsCollected);
  EXPECT_FALSE(loose.CanHitPlayer);
  EXPECT_TRUE(loose.CanOrganize);
  // The delay grows by 0.05 s for each slot back from the new tray: 0 on slot 2, 0.05 on slot 1,
  // 0.1 on slot 0.
  EXPECT_FLOAT_EQ(Column()[0]->CurrentBoingDelay, 0.1f);
  EXPECT_FLOAT_EQ(Column()[1]->CurrentBoingDelay, 0.05f);
  EXPECT_FLOAT_EQ(Column()[2]->CurrentBoingDelay, 0.0f);
  // The outermost pulses first: the new tray's pulse root grows before the main tray's.
  context.Step(3);
  // Three steps are 0.06 s, still short of the main tray's 0.1 s delay, so its scale is exactly 1;
  // a further 0.1 s takes it past the delay.
  EXPECT_GT(loose.boingRoot->localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(Column()[0]->boingRoot->localScale().x, 1.0f);
  context.StepSeconds(0.1f);
  EXPECT_GT(Column()[0]->boingRoot->localScale().x, 1.0f);
}

TEST_F(TrayColumnTest, AStrikeOnTheThirdOfFiveTraysRetiresItAndThrowsTheTwoBeyondForward) {
  Carry({1, 2, 3, 4});
  // A copy of the column, since the strike takes slots 2 to 4 out of the player's own list and the
  // thrown trays are still checked afterwards.
  const std::vector<CollectableStack*> trays = Column();
  ASSERT_EQ(trays.size(), 5u);
  const float z3 = trays[3]->transform().position().z;
  const float z4 = trays[4]->transform().position().z;
  // The Ref reads as null once the tray is destroyed, which the raw pointer in the copy cannot
  // show.
  engine::Ref<CollectableStack> struck(trays[2]);
  trays[2]->OnWallHit();
  EXPECT_EQ(ColumnValues(), (std::vector<int>{7, 1}));
  // Hiding happens within the strike itself, while the object lives on until the next step; hence
  // one check before that step and one after.
  EXPECT_FALSE(struck->modelRoot->activeSelf()) << "the struck tray is hidden";
  context.Step();
  EXPECT_EQ(struck.get(), nullptr) << "and retired";
  for (CollectableStack* flying : {trays[3], trays[4]}) {
    EXPECT_FALSE(flying->IsCollected);
    EXPECT_TRUE(flying->CanHitPlayer);
    EXPECT_TRUE(flying->IsExploding());
  }
  context.StepSeconds(0.5f);
  EXPECT_FALSE(trays[3]->IsExploding());
  // The landing point may vary: anything from 3 to 11 units further on passes.
  EXPECT_NEAR(trays[3]->transform().position().z - z3, 7.0f, 4.0f);
  EXPECT_NEAR(trays[4]->transform().position().z - z4, 7.0f, 4.0f);
  EXPECT_NEAR(trays[3]->transform().position().y, 0.0f, 1e-4f) << "landed on the track";
  // Loose again: the runner picks them up when it gets there.
  StartRun();
  for (int i = 0; i < 300 && Column().size() < 4; ++i) context.Step();
  // Two trays stayed on the column, 7 and 1, and the two thrown ones make four again.
  EXPECT_EQ(Column().size(), 4u);
  EXPECT_TRUE(trays[3]->IsCollected);
  EXPECT_TRUE(trays[4]->IsCollected);
}

TEST_F(TrayColumnTest, AThrownTrayFliesOffWithPhysicsShrinksAndIsGoneAfterOnePointTwoSeconds) {
  Carry({4});
  engine::Ref<CollectableStack> thrown(Column()[1]);
  const engine::Vector3 from = thrown->transform().position();
  thrown->HitWrong(player()->transform(), false, -5.0f, 1.1f, -2.0f);
  EXPECT_FALSE(thrown->TriggerCollider()->enabled());
  EXPECT_FALSE(thrown->rb->isKinematic());
  EXPECT_EQ(thrown->transform().parent(), &level()->transform());
  // The three waits add up to 0.5, 1.1 and 1.3 s, so the last two close in on the 1.2 s after
  // which the tray is destroyed.
  context.StepSeconds(0.5f);
  ASSERT_NE(thrown.get(), nullptr);
  EXPECT_GT((thrown->transform().position() - from).magnitude(), 0.5f) << "pushed away";
  context.StepSeconds(0.6f);
  ASSERT_NE(thrown.get(), nullptr);
  EXPECT_LT(thrown->transform().localScale().x, 0.5f);
  context.StepSeconds(0.2f);
  EXPECT_EQ(thrown.get(), nullptr);
}

TEST_F(TrayColumnTest, CuttingAnEmptyPartOfTheColumnOrALooseTrayChangesNothing) {
  CollectableStack& loose = PlaceTray(4, {0, 0, 200});
  // Compared with the count before the call, so haptics played earlier do not matter.
  const size_t haptics = context.vendor().haptics().Played().size();
  player()->LoseCollectableStack(loose, false, true, false, true, false, false);
  EXPECT_EQ(ColumnValues(), (std::vector<int>{7}));
  EXPECT_TRUE(Main()->IsCollected);
  EXPECT_EQ(context.vendor().haptics().Played().size(), haptics);
}

TEST_F(TrayColumnTest, AFullColumnRefusesATrayWhichJoinsOnceASlotIsFree) {
  // With the main tray on slot 0, 24 more fill all 25 front slots.
  Carry(std::vector<int>(24, 1));
  ASSERT_EQ(Column().size(), 25u);
  EXPECT_FALSE(player()->CanEarnCollectableStack());
  CollectableStack& extra = PlaceTray(9, {0, 0, 250});
  extra.AddToPlayer(false);
  EXPECT_TRUE(extra.CanHitPlayer);
  EXPECT_FALSE(extra.IsCollected);
  EXPECT_EQ(Column().size(), 25u);

  // Touching the runner while the column is full leaves the tray where it stands.
  extra.transform().SetPosition(player()->transform().position());
  const engine::Vector3 at = extra.transform().position();
  context.Step(3);
  EXPECT_FALSE(extra.IsCollected);
  EXPECT_EQ(extra.transform().position(), at);
  // The strike on slot 5 empties slots 5 to 24 and leaves five trays. The extra tray, still
  // standing on the runner, then takes slot 5 as the sixth, without having to leave and touch
  // again.
  Column()[5]->OnWallHit();
  context.Step(3);
  EXPECT_TRUE(extra.IsCollected) << "joined once a slot was free";
  EXPECT_EQ(Column().size(), 6u);
  EXPECT_EQ(Column().back(), &extra);
}

TEST_F(TrayColumnTest, ACarriedTrayTouchingALooseTrayAddsIt) {
  Carry({2});
  CollectableStack* carried = Column()[1];
  // Placed 3 units to the side because PlaceTray runs a step, in which a tray set down on the
  // column could join at once; the assertion below makes sure it is still loose before it is moved
  // into contact.
  CollectableStack& loose = PlaceTray(6, carried->transform().position() + engine::Vector3{3.0f, 0, 0});
  ASSERT_FALSE(loose.IsCollected);
  loose.transform().SetPosition(carried->transform().position());
  context.Step(2);
  EXPECT_TRUE(loose.IsCollected);
  EXPECT_EQ(ColumnValues(), (std::vector<int>{7, 2, 6}));
}

TEST_F(TrayColumnTest, MergesFoldTraysIntoTheMainTrayWithoutEverMakingItNegative) {
  Carry({2, 3, 4});
  int raised = 0;
  float highest = 0;
  player()->OnTotalValueChangedAction.Subscribe([&raised] { ++raised; });
  level()->UpdateByHighestScoreAction.Subscribe([&highest](float v) { highest = v; });
  // Starting at slot 1, the merge also takes the trays beyond it: 7 + 2 + 3 + 4 = 16. The total
  // changes once per tray, so the listener hears three changes, and the highest score reported is
  // the final 16.
  player()->CollectToTotal(*Column()[1], true, true, false);
  context.StepSeconds(0.6f);
  EXPECT_EQ(ColumnValues(), (std::vector<int>{16}));
  EXPECT_EQ(Main()->ValueText()->text, "16");
  EXPECT_EQ(raised, 3);
  EXPECT_FLOAT_EQ(highest, 16.0f);

  Carry({40});
  // With the first two flags false the 40 is taken off instead of added: 16 - 40 would be -24, and
  // the main tray stops at 0.
  player()->CollectToTotal(*Column()[1], false, false, false);
  context.StepSeconds(0.6f);
  EXPECT_EQ(ColumnValues(), (std::vector<int>{0}));
}

// An increase stops at either end of the int range and may leave a negative total, while a
// decrease never ends below 0. In the last case INT_MIN + 1 less INT_MAX does not fit in 32 bits
// and would wrap round to 2, so the 0 shows that the subtraction does not overflow.
TEST_F(TrayColumnTest, ValuesStopAtTheThirtyTwoBitLimits) {
  CollectableStack* main = Main();
  main->SetTotalValue(INT_MAX - 5);
  main->IncreaseTotalValue(100);
  EXPECT_EQ(main->TotalValue, INT_MAX);
  main->SetTotalValue(INT_MIN + 5);
  main->IncreaseTotalValue(-100);
  EXPECT_EQ(main->TotalValue, INT_MIN);
  main->SetTotalValue(4);
  main->DecreaseTotalValue(10);
  EXPECT_EQ(main->TotalValue, 0);
  main->SetTotalValue(INT_MIN + 1);
  main->DecreaseTotalValue(INT_MAX);
  EXPECT_EQ(main->TotalValue, 0);
}

}  // namespace
