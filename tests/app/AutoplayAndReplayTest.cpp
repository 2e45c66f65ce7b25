// The game executable as the headless demo, the replay recorder and the balancing simulator
// are used from the command line: the bot plays real levels, runs are recorded and played back
// exactly, and bad replays or levels are refused without touching the save.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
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

GameRun Execute(const std::string& arguments) {
  // Reports go to a closed local port, so no run tries the network.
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

long long FramesRun(const std::string& output) {
  const size_t at = output.rfind("kelvor-runner: ");
  const size_t frames = output.find(" frames,", at);
  if (at == std::string::npos || frames == std::string::npos) return -1;
  return std::atoll(output.substr(at + 15, frames - at - 15).c_str());
}

class AutoplayAndReplay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(Runner())) << Runner() << " is not built";
    std::random_device seed;
    data = fs::temp_directory_path() / ("kv_autoplay_" + std::to_string(seed()));
    fs::create_directories(data);
  }
  void TearDown() override { fs::remove_all(data); }
  fs::path data;
};

TEST_F(AutoplayAndReplay, LevelsRunsUntilThatManyLevelsFinishedHoweverLongTheyTake) {
  // A real level takes the bot well over the 600 frames a run with no end is given.
  const GameRun run = Execute("--levels 1 --seed 5 --data-dir " + (data / "a").string());
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("level 1: "), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("level 2: "), std::string::npos) << run.output;
  EXPECT_GT(FramesRun(run.output), 600) << run.output;

  const GameRun endless = Execute("--data-dir " + (data / "b").string());
  ASSERT_EQ(endless.status, 0) << endless.output;
  EXPECT_EQ(FramesRun(endless.output), 600) << endless.output;

  const GameRun bounded = Execute("--levels 3 --frames 50 --data-dir " + (data / "c").string());
  ASSERT_EQ(bounded.status, 0) << bounded.output;
  EXPECT_EQ(FramesRun(bounded.output), 50) << bounded.output;
}

TEST_F(AutoplayAndReplay, TheSkilledBotSteersRoundTheGapsAndTheRandomOneFallsInSooner) {
  const GameRun skilled = Execute("--levels 2 --skill 1 --seed 7 --data-dir " + (data / "skilled").string());
  ASSERT_EQ(skilled.status, 0) << skilled.output;
  EXPECT_NE(skilled.output.find("level 1: win"), std::string::npos) << skilled.output;
  EXPECT_NE(skilled.output.find("level 2: win"), std::string::npos) << skilled.output;

  int lost = 0;
  for (int seed = 1; seed <= 3; ++seed) {
    const GameRun random = Execute("--levels 2 --skill 0 --seed " + std::to_string(seed) + " --data-dir " +
                                   (data / ("random" + std::to_string(seed))).string());
    ASSERT_EQ(random.status, 0) << random.output;
    if (random.output.find("lost to hole") != std::string::npos) ++lost;
  }
  EXPECT_GT(lost, 0);

  for (const char* bad : {"--skill 1.5", "--skill -0.1", "--skill nan"}) {
    const GameRun refused = Execute(std::string(bad) + " --data-dir " + (data / "bad").string());
    EXPECT_NE(refused.status, 0) << bad;
    EXPECT_FALSE(fs::exists(data / "bad" / "SaveFile.kelvor")) << bad;
  }
}

}  // namespace
