// Bad runner and tray data is refused when a level loads, with the file and JSON path of each
// problem, and the game stays on the level it was playing.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "RunnerTestKit.h"

namespace {

using RunnerDataTest = kvtest::RunnerTest;

TEST_F(RunnerDataTest, ABrokenRunnerOrTrayIsRefusedAtLevelLoadAndThePlayedLevelStays) {
  struct Case {
    const char* level;
    const char* problem;  // one logged line, file and JSON path included
  };
  const Case cases[] = {
      {"tests/runner/LevelWithOneSlotRunner.json",
       "tests/runner/RunnerWithOneSlot.json: /children/0/children/2/components/0/frontCollectableHolderPointsList: "
       "the runner needs at least 2 front slots"},
      {"tests/runner/LevelWithBrokenMainTray.json", "tests/runner/TrayWithoutText.json: /components/0: a tray needs its valueText"},
      {"tests/runner/LevelWithTextlessTray.json",
       "tests/runner/LevelWithTextlessTray.json: /children/2/overrides/CollectableStack/triggerCollider: a tray needs "
       "its triggerCollider"},
  };
  auto* levels = context.levelManager();
  Carry({3, 4});
  engine::Ref<KelvorCore::Scripts::LevelMono> played(levels->CurrentLevel());
  engine::Ref<Player> runner(player());
  const auto record = context.gameManager()->GetActiveSaveData().levelIndex;
  const auto previous = levels->PreviousLevelList();
  int before = 0;
  levels->OnBeforeLevelLoad.Subscribe([&before](engine::Object&, const auto&) { ++before; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    levels->levelList.push_back(context.Prefab<KelvorCore::Scripts::LevelMono>(c.level));
    engine::LogCapture log;
    levels->LoadLevel(static_cast<int32_t>(levels->levelList.size() - 1));
    context.Step(2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.problem)) << ::testing::PrintToString(log.Messages(engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, std::string("LevelManager: the level ") + c.level));
    EXPECT_EQ(before, 0) << "nothing of the load began";
    EXPECT_EQ(levels->CurrentLevel(), played.get());
    EXPECT_EQ(player(), runner.get());
    EXPECT_EQ(ColumnValues(), (std::vector<int>{7, 3, 4}));
    EXPECT_EQ(levels->PreviousLevelList(), previous);
    EXPECT_EQ(context.gameManager()->GetActiveSaveData().levelIndex, record);
  }
  // The shipped runner and trays pass the same checks.
  levels->LoadLevel(0);
  context.Step(2);
  EXPECT_EQ(before, 1);
  EXPECT_NE(levels->CurrentLevel(), played.get());
  EXPECT_NE(player(), nullptr);
}

}  // namespace
