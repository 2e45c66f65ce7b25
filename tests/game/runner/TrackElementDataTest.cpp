// Broken track elements (macarons, operators, machines) are refused when a level loads, with the
// file and JSON path of each problem; nothing of the level is half-loaded.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "RunnerTestKit.h"

namespace {

using TrackElementDataTest = kvtest::RunnerTest;

TEST_F(TrackElementDataTest, AnElementMissingWhatItCannotDoWithoutIsRefusedAtLevelLoad) {
  struct Case {
    const char* level;
    const char* problem;  // one logged line, file and JSON path included
  };
  const Case cases[] = {
      {"tests/runner/LevelWithPiecelessMacaron.json",
       "tests/runner/LevelWithPiecelessMacaron.json: /children/1/overrides/MacaronStack/macaronCreamSkinnedMeshRenderer: "
       "a macaron needs its piece macaronCreamSkinnedMeshRenderer"},
      {"tests/runner/LevelWithBrokenMachines.json",
       "tests/runner/LevelWithBrokenMachines.json: /children/1/overrides/AddOperator/hitFx: an operator needs its hitFx"},
      {"tests/runner/LevelWithBrokenMachines.json",
       "tests/runner/LevelWithBrokenMachines.json: /children/2/overrides/Logic~1DoughMachine/rayRootsList: a dough machine "
       "needs at least one probe"},
  };
  auto* levels = context.levelManager();
  engine::Ref<KelvorCore::Scripts::LevelMono> played(levels->CurrentLevel());
  int before = 0;
  levels->OnBeforeLevelLoad.Subscribe([&before](engine::Object&, const auto&) { ++before; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    levels->levelList.push_back(context.Prefab<KelvorCore::Scripts::LevelMono>(c.level));
    engine::LogCapture log;
    levels->LoadLevel(static_cast<int32_t>(levels->levelList.size() - 1));
    context.Step(2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.problem))
        << ::testing::PrintToString(log.Messages(engine::LogLevel::Error));
    EXPECT_EQ(before, 0) << "nothing of the load began";
    EXPECT_EQ(levels->CurrentLevel(), played.get());
  }
}

}  // namespace
