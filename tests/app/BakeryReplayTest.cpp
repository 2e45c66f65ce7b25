// The bakery of the second level played through the real executable: a held finger that never
// steers keeps the runner on the centre line, through the dough machine, the cream machine, the
// bake gate, the adding door, a multiply operator and the subtracting door. The main tray at the
// win is what the track's own numbers give.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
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

TEST(BakeryReplay, TheCentreLineOfLevelTwoEndsWithTheMainTrayItsNumbersGive) {
  const fs::path data = fs::temp_directory_path() / ("kv_bakery_" + std::to_string(std::random_device{}()));
  // The first level won by the bot, so the replay plays the second.
  const GameRun first = Execute("--debug-result win --levels 1 --data-dir " + data.string());
  ASSERT_EQ(first.status, 0) << first.output;
  const std::string replay = (Content() / "tests" / "runner" / "replay_level02_straight.json").string();
  const GameRun run = Execute("--replay " + replay + " --frames 3000 --data-dir " + data.string());
  fs::remove_all(data);
  ASSERT_EQ(run.status, 0) << run.output;
  // levels/level02.json on x = 0: start 10; three dough trays of 3 each gain dough 5, cream 4 and
  // bake 6; the adding door folds them in; a tray of 2 then the multiply operator; the grown main
  // tray also gathers the -6 beside the line and the four 4s; the subtracting door takes them off.
  const int doughTray = 3 + 5 + 4 + 6;
  const int expected = (10 + 3 * doughTray) * 2 - (-6) - 4 * 4;
  EXPECT_NE(run.output.find("Player: run won, main tray " + std::to_string(expected) + ","), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("0 error(s)"), std::string::npos) << run.output;
}

}  // namespace
