// The sandbox showcase through the game executable, headless, as its replay drives it: coins
// from the debug key, the marker steered onto the gate zone and off it again before the zone is
// paid. The zone's progress is in the save file, in the record's key order, and the next start
// of the sandbox resumes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <regex>
#include <string>

#include "support/RunGame.h"

namespace {

namespace fs = std::filesystem;
using kvtest::Content;
using kvtest::GameRun;
using kvtest::ReadAll;
using kvtest::Runner;

TEST(SandboxShowcaseRun, APartlyFilledZoneIsSavedInTheRecordsKeyOrderAndResumedAtTheNextStart) {
  ASSERT_TRUE(fs::exists(Runner())) << Runner() << " is not built";
  std::random_device seed;
  const fs::path data = fs::temp_directory_path() / ("kv_sandbox_" + std::to_string(seed()));
  const std::string replay = (Content() / "tests" / "sandbox" / "replay_zone_partial.json").string();
  const GameRun first =
      kvtest::RunGame("--scene sandbox --replay " + replay + " --frames 480 --data-dir " + data.string());
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_NE(first.output.find("0 error(s)"), std::string::npos) << first.output;

  // The whole record, byte for byte, with the zone's entry where the record keeps its zones.
  const std::string save = ReadAll(data / "SaveFile.kelvor");
  const std::regex record(
      "\xEF\xBB\xBF"
      R"(\{"levelNumber":0,"levelIndex":0,"score":0,"isRandom":false,"highScore":0,"allUpgradeSaveDataList":\[\],)"
      R"("zoneSaveDataList":\[\{"ID":"SandboxGateZone","OldID":"","IsPurchased":false,"currentCost":([0-9]+),"IsOpen":false\}\],)"
      R"("hapticDisabled":false,"soundDisabled":false,"playedRandomLevelCount":0,"ratingPopupShown":false,)"
      R"("lastUpgradeIncomePurchasedLevelIndex":-1,"lastUpgradeLevelPurchasedLevelIndex":-1,"incomeLevel":0,"valueLevel":0\})");
  std::smatch match;
  ASSERT_TRUE(std::regex_match(save, match, record)) << save;
  const int collected = std::stoi(match[1]);
  // The marker stood on the zone about four seconds with 60 coins: a few units, far from 20.
  EXPECT_GE(collected, 2);
  EXPECT_LT(collected, 20);

  const GameRun second = kvtest::RunGame("--scene sandbox --frames 30 --data-dir " + data.string());
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_NE(second.output.find("BaseZone: SandboxGateZone resumes with " + std::to_string(collected) + " of 20"),
            std::string::npos)
      << second.output;
  // Starting again changes nothing in the zone's entry.
  EXPECT_EQ(ReadAll(data / "SaveFile.kelvor"), save);
  fs::remove_all(data);
}

}  // namespace
