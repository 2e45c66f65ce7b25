// The sandbox showcase through the game executable, headless, as its replay drives it: coins
// from the debug key, the marker steered onto the gate zone and off it again before the zone is
// paid. The zone's progress is in the save file, in the record's key order, and the next start
// of the sandbox resumes it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path Runner() {
  return fs::canonical("/proc/self/exe").parent_path().parent_path() / "app" / "runner" / "kelvor-runner";
}

fs::path Content() {
  const char* source = std::getenv("KV_SOURCE_DIR");
  return source ? fs::path(source) / "content" : fs::path("content");
}

struct GameRun {
  int status;
  std::string output;
};

// The game's log (standard error) is part of the output.
GameRun Execute(const std::string& arguments) {
  const std::string command = Runner().string() + " --headless --content " + Content().string() +
                              " --event-server https://127.0.0.1:9 " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  EXPECT_NE(pipe, nullptr);
  GameRun run{-1, {}};
  std::array<char, 4096> buffer;
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(SandboxShowcaseRun, APartlyFilledZoneIsSavedInTheRecordsKeyOrderAndResumedAtTheNextStart) {
  ASSERT_TRUE(fs::exists(Runner())) << Runner() << " is not built";
  std::random_device seed;
  const fs::path data = fs::temp_directory_path() / ("kv_sandbox_" + std::to_string(seed()));
  const std::string replay = (Content() / "tests" / "sandbox" / "replay_zone_partial.json").string();
  const GameRun first = Execute("--scene sandbox --replay " + replay + " --frames 480 --data-dir " + data.string());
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

  const GameRun second = Execute("--scene sandbox --frames 30 --data-dir " + data.string());
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_NE(second.output.find("BaseZone: SandboxGateZone resumes with " + std::to_string(collected) + " of 20"),
            std::string::npos)
      << second.output;
  // Starting again changes nothing in the zone's entry.
  EXPECT_EQ(ReadAll(data / "SaveFile.kelvor"), save);
  fs::remove_all(data);
}

}  // namespace
