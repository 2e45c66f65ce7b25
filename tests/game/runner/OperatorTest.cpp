// Operators and doors: the four operations through the real components, the operator waiting for
// its second tray, the pick-up throttle, operators thrown by a second operator or by doors, and
// the collect doors adding, subtracting and merging the whole column.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "game/runner/OperatorBase.h"
#include "RunnerTestKit.h"
#include "sdk/haptics/RecordingHaptics.h"

namespace {

using OperatorBase = Game::Scripts::InGame::OperatorBase;

class OperatorTest : public kvtest::RunnerTest {
 protected:
  OperatorBase& PlaceOperator(const std::string& kind, engine::Vector3 position) {
    return *Place("prefabs/gates/" + kind + "Operator.json", position).GetComponent<OperatorBase>();
  }
  // Runs until the operator is gone (merged or thrown and shrunk) or the time is up.
  void RunUntilGone(const engine::Ref<OperatorBase>& op, float seconds = 4.0f) {
    for (int i = 0; i < static_cast<int>(seconds / 0.02f) && op.get() != nullptr; ++i) context.Step();
  }
  float MainZ() const { return Main()->transform().position().z; }
};

TEST_F(OperatorTest, EachOperatorCombinesTheMainTrayWithTheTrayBehindIt) {
  struct Case {
    const char* kind;
    int main;
    int behind;
    int expected;
    sdk::HapticPreset sound;  // the operation's own preset, played as it finishes
  };
  const Case cases[] = {
      {"Add", 6, 3, 9, sdk::HapticPreset::Success},
      {"Multiply", 6, 3, 18, sdk::HapticPreset::Success},
      {"Divide", 6, 3, 2, sdk::HapticPreset::Failure},
      {"Remove", 6, 3, 3, sdk::HapticPreset::Failure},
      {"Divide", 7, 2, 4, sdk::HapticPreset::Failure},
      {"Divide", -7, 2, -3, sdk::HapticPreset::Failure},
      {"Remove", 2, 5, 0, sdk::HapticPreset::Failure},
      {"Divide", 6, 0, 6, sdk::HapticPreset::Failure},  // by zero: the main tray keeps its value
      {"Multiply", INT_MAX / 2, 3, INT_MAX, sdk::HapticPreset::Success},
      {"Multiply", INT_MIN / 2, 3, INT_MIN, sdk::HapticPreset::Success},
      {"Add", INT_MAX - 1, 5, INT_MAX, sdk::HapticPreset::Success},
  };
  StartRun();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.main) + ", " + std::to_string(c.behind));
    Main()->SetTotalValue(c.main);
    Carry({c.behind});
    ASSERT_EQ(Column().size(), 2u);
    engine::Ref<CollectableStack> behind(Column()[1]);
    engine::Ref<OperatorBase> op(&PlaceOperator(c.kind, {0, 0, MainZ() + 4.0f}));
    auto& haptics = context.vendor().haptics();
    haptics.Clear();
    RunUntilGone(op);
    ASSERT_EQ(op.get(), nullptr);
    EXPECT_EQ(Main()->TotalValue, c.expected);
    EXPECT_EQ(ColumnValues(), (std::vector<int>{c.expected})) << "the tray behind is used up";
    EXPECT_EQ(behind.get(), nullptr) << "and retired";
    // The operation's own preset is the last vibration: the used-up tray's leaving follows in
    // the same frame, inside the haptics' minimum interval.
    ASSERT_FALSE(haptics.Played().empty());
    EXPECT_EQ(haptics.Played().back().preset, c.sound);
    EXPECT_FALSE(player()->frontCollectableHolderPointsList[1]->IsOperating);
    context.StepSeconds(0.4f);  // past the pick-up throttle
  }
}

TEST_F(OperatorTest, AnOperatorOnALoneMainTrayWaitsForTheNextTrayToJoin) {
  StartRun();
  engine::Ref<OperatorBase> op(&PlaceOperator("Multiply", {0, 0, MainZ() + 4.0f}));
  for (int i = 0; i < 100 && !op->IsCollected; ++i) context.Step();
  ASSERT_TRUE(op->IsCollected);
  context.StepSeconds(1.0f);
  EXPECT_EQ(player()->LastOperator().get(), op.get()) << "waiting on the main tray";
  EXPECT_EQ(op->transform().parent(), &player()->frontCollectableHolderPointsList[0]->transform());
  // The pick-up shakes the main tray's scale, which the landing point was measured from.
  EXPECT_NEAR(op->transform().localPosition().z, Main()->GetHolderDistanceByScale() + 0.25f, 0.1f);
  EXPECT_EQ(Main()->TotalValue, 7);
  engine::Ref<CollectableStack> loose(&PlaceTray(3, {0, 0, MainZ() + 6.0f}));
  RunUntilGone(op);
  EXPECT_EQ(op.get(), nullptr);
  EXPECT_EQ(loose.get(), nullptr) << "the joining tray is used up";
  EXPECT_EQ(ColumnValues(), (std::vector<int>{21}));
  EXPECT_EQ(player()->LastOperator().get(), nullptr);
}

TEST_F(OperatorTest, ASecondOperatorWithinTheThrottleIsThrownAndALaterOneIsTaken) {
  OperatorBase& first = PlaceOperator("Add", {0, 0, 200});
  OperatorBase& second = PlaceOperator("Add", {2, 0, 200});
  first.OnCollected(Main()->transform());
  EXPECT_FALSE(player()->CanCollectOperator);
  second.OnCollected(Main()->transform());
  EXPECT_FALSE(first.IsThrown());
  EXPECT_TRUE(second.IsThrown());
  EXPECT_TRUE(second.IsTriggered) << "single-use: a refused pick-up is spent";
  context.StepSeconds(0.28f);
  EXPECT_FALSE(player()->CanCollectOperator);
  context.StepSeconds(0.04f);
  EXPECT_TRUE(player()->CanCollectOperator);
  engine::Ref<OperatorBase> thrown(second);
  context.StepSeconds(1.3f);
  EXPECT_EQ(thrown.get(), nullptr) << "a thrown operator shrinks away";

  // A refused operator leaves a merge in progress alone: the gap behind the main tray stays open.
  first.OnWallHit();  // it still waited on the main tray
  context.StepSeconds(0.5f);
  ASSERT_EQ(player()->LastOperator().get(), nullptr);
  Carry({3});
  engine::Ref<OperatorBase> merging(&PlaceOperator("Add", {0, 0, 200}));
  OperatorBase& late = PlaceOperator("Add", {2, 0, 200});
  const int before = Main()->TotalValue;
  merging->OnCollected(Main()->transform());
  ASSERT_TRUE(player()->frontCollectableHolderPointsList[1]->IsOperating);
  late.OnCollected(Main()->transform());
  EXPECT_TRUE(late.IsThrown());
  EXPECT_TRUE(player()->frontCollectableHolderPointsList[1]->IsOperating);
  RunUntilGone(merging);
  EXPECT_EQ(ColumnValues(), (std::vector<int>{before + 3}));
  EXPECT_FALSE(player()->frontCollectableHolderPointsList[1]->IsOperating);
}

TEST_F(OperatorTest, APickedUpOperatorTouchingAStandingOneIsLostAndTheStandingOneStays) {
  OperatorBase& carried = PlaceOperator("Add", {0, 0, 200});
  carried.OnCollected(Main()->transform());
  context.StepSeconds(0.5f);
  ASSERT_EQ(player()->LastOperator().get(), &carried);
  OperatorBase& standing = PlaceOperator("Multiply", carried.transform().position() + engine::Vector3{0, 0, 0.8f});
  context.Step(2);
  EXPECT_TRUE(carried.IsThrown());
  EXPECT_EQ(player()->LastOperator().get(), nullptr) << "a thrown operator no longer waits";
  EXPECT_FALSE(standing.IsThrown());
  EXPECT_FALSE(standing.IsTriggered);
  standing.OnCollected(Main()->transform());
  EXPECT_FALSE(standing.IsThrown());
  EXPECT_EQ(player()->LastOperator().get(), &standing);
}

TEST_F(OperatorTest, DoorsAndTheFinishLineThrowAwayTheOperatorsThatCrossThem) {
  for (const char* door : {"gates/ConverterDoor", "gates/CollectDoorAdd", "finish/FinishLine"}) {
    SCOPED_TRACE(door);
    const float z = MainZ();
    engine::Ref<OperatorBase> op(&PlaceOperator("Multiply", {0, 0, z + 200}));
    op->OnCollected(Main()->transform());
    engine::GameObject& crossed = Place(std::string("prefabs/") + door + ".json", {0, 0, z + 6.0f});
    StartRun();
    for (int i = 0; i < 150 && !op->IsThrown(); ++i) context.Step();
    EXPECT_TRUE(op->IsThrown());
    EXPECT_EQ(player()->LastOperator().get(), nullptr);
    context.StepSeconds(1.0f);
    EXPECT_EQ(ColumnValues(), (std::vector<int>{7})) << "the main tray passes unchanged";
    Carry({5});
    context.StepSeconds(0.4f);
    EXPECT_EQ(ColumnValues(), (std::vector<int>{7, 5})) << "no thrown operator merges it";
    Column()[1]->OnWallHit();
    engine::Destroy(&crossed);
    context.Step();
  }
}

TEST_F(OperatorTest, CollectDoorsAddOrSubtractEachCarriedTrayAndTriggerAllMergesTheWholeColumn) {
  struct Case {
    const char* door;
    int main;
    std::vector<int> carried;
    int expected;
  };
  const Case cases[] = {
      {"CollectDoorRemove", 10, {4}, 6},
      {"CollectDoorRemove", 3, {4}, 0},
      {"CollectDoorAdd", 7, {2, 3}, 12},
      {"CollectDoorAddAll", 7, {2, 3, 4}, 16},
  };
  StartRun();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.door);
    Main()->SetTotalValue(c.main);
    Carry(c.carried);
    const float start = holder().position().z;
    Place(std::string("prefabs/gates/") + c.door + ".json", {0, 0, MainZ() + 5.0f});
    // Up to the door and through it.
    for (int i = 0; i < 300 && Column().size() > 1; ++i) context.Step();
    EXPECT_EQ(ColumnValues(), (std::vector<int>{c.expected}));
    if (std::string(c.door) == "CollectDoorAddAll") {
      // One pass: everything merged before the runner itself reached the door.
      EXPECT_LT(holder().position().z - start, 5.0f);
    }
    context.StepSeconds(0.5f);
  }
}

}  // namespace
