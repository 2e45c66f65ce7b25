// The game executable against what a hostile user or a broken install puts in its way: bad
// numbers on the command line, planted files in the data folder, broken settings files and an
// event-server address with secrets in it. Each run must end on its own, play when it can, and
// say what was wrong without crashing, hanging or echoing secrets.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "support/RunGame.h"

namespace {

namespace fs = std::filesystem;
using kvtest::GameRun;
using kvtest::ReadAll;
using kvtest::Runner;

fs::path Content() { return fs::absolute(kvtest::Content()); }

void WriteFile(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

class HostileInput : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(Runner())) << Runner() << " is not built";
    std::random_device seed;
    root = fs::temp_directory_path() / ("kv_hostile_" + std::to_string(seed()));
    data = root / "data";
    fs::create_directories(data);
  }
  void TearDown() override { fs::remove_all(root); }

  // One headless run that plays a level with the bot, killed if it is not done within four
  // minutes (a hang is a failure, not a stuck test run; a run takes seconds, in the sanitizer
  // build on a loaded machine too).
  GameRun Execute(const std::string& arguments, const std::string& server = "https://127.0.0.1:9") {
    const std::string command = "timeout -s KILL 240 " + Runner().string() + " --headless --content " +
                                (customContent.empty() ? Content() : customContent).string() +
                                " --event-server '" + server + "' --data-dir " + data.string() + " " + arguments +
                                " 2>&1";
    return kvtest::RunCommand(command);
  }
  static constexpr const char* kOneLevel = "--frames 1200 --levels 1 --debug-result win";

  fs::path root;
  fs::path data;
  fs::path customContent;
};

bool Has(const GameRun& run, const std::string& text) { return run.output.find(text) != std::string::npos; }

TEST_F(HostileInput, BadNumbersOnTheCommandLineAreRefusedBriefly) {
  for (const char* arguments : {"--speed nan", "--speed inf", "--frames abc", "--frames 0", "--levels -1"}) {
    SCOPED_TRACE(arguments);
    const GameRun run = Execute(arguments);
    EXPECT_NE(run.status, 0) << run.output;
    EXPECT_LT(run.output.size(), 300u) << "no 310-digit range: " << run.output;
    EXPECT_FALSE(Has(run, "frames, ")) << "the game did not run";
  }
}

// A number beyond a double in any settings file ended the process or, in the stored settings,
// left the game stuck before the first level with the settings rewritten and no copy kept.
TEST_F(HostileInput, ANumberBeyondADoubleInAnySettingsFileIsReportedAndTheGamePlays) {
  const std::string prefs = R"({"version": 1, "values": {"ID": {"string": "install-1"}, "x": {"float": 1e400}}})";
  WriteFile(data / "prefs.json", prefs);
  WriteFile(data / "platform.json", R"({"appId": "kelvor", "n": 1e400})");
  WriteFile(root / "remote.json", R"({"mt_delay_first_loading_duration": 1e400})");
  const GameRun run = Execute(std::string(kOneLevel) + " --remote-config " + (root / "remote.json").string());
  EXPECT_EQ(run.status, 1) << "errors were logged, nothing crashed\n" << run.output;
  EXPECT_TRUE(Has(run, "level 1: win")) << run.output;
  EXPECT_TRUE(Has(run, "number overflow")) << run.output;
  bool kept = false;
  for (const auto& entry : fs::directory_iterator(data)) {
    if (entry.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) kept = ReadAll(entry.path()) == prefs;
  }
  EXPECT_TRUE(kept) << "the unreadable stored settings are kept aside";
}

// A device, a FIFO or a link out of the data folder in place of its files: refused at once.
TEST_F(HostileInput, PlantedFilesInTheDataFolderNeitherHangNorExhaustNorLeak) {
  fs::create_symlink("/dev/zero", data / "SaveFile.kelvor");
  ASSERT_EQ(::mkfifo((data / "platform.json").c_str(), 0600), 0);
  WriteFile(root / "victim.txt", "untouched");
  fs::create_symlink(root / "victim.txt", data / "analytics.jsonl");
  fs::create_symlink(root / "victim.txt", data / "prefs.json");
  const GameRun run = Execute(kOneLevel);
  ASSERT_NE(run.status, -1) << "killed: a hang or a crash\n" << run.output;
  EXPECT_TRUE(Has(run, "level 1: win")) << run.output;
  EXPECT_TRUE(Has(run, "not a regular file")) << run.output;
  EXPECT_TRUE(Has(run, "a link that leads out of")) << run.output;
  EXPECT_EQ(ReadAll(root / "victim.txt"), "untouched");
}

// A remote loading delay of 1e30 s kept the loading screen up for ever.
TEST_F(HostileInput, AHugeRemoteLoadingDelayIsClampedWithAWarning) {
  WriteFile(root / "remote.json", R"({"mt_delay_first_loading_duration": 1e30})");
  const GameRun run = Execute("--frames 2400 --levels 1 --debug-result win --remote-config " + (root / "remote.json").string());
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(Has(run, "level 1: win")) << run.output;
  EXPECT_TRUE(Has(run, "\"mt_delay_first_loading_duration\" is")) << run.output;
}

TEST_F(HostileInput, AnEventServerAddressWithSecretsIsRefusedWithoutEchoingThem) {
  for (const char* server : {"https://user:hunter2@events.example", "https://127.0.0.1:9@hunter2.example",
                             "https://events.example/api?key=hunter2"}) {
    SCOPED_TRACE(server);
    const GameRun run = Execute(kOneLevel, server);
    EXPECT_TRUE(Has(run, "level 1: win")) << run.output;
    EXPECT_TRUE(Has(run, "--event-server: the address must not hold")) << run.output;
    EXPECT_FALSE(Has(run, "hunter2")) << run.output;
  }
}

// Quitting while focused (every headless run) reports the play time of the session.
TEST_F(HostileInput, AHeadlessRunSendsItsPlayTimeReportAtQuit) {
  const GameRun run = Execute(kOneLevel);
  EXPECT_TRUE(Has(run, "POST https://127.0.0.1:9/api/installations/player_play_time")) << run.output;
}

TEST_F(HostileInput, ViewingASelfIncludingPrefabNamesTheCycle) {
  customContent = root / "content";
  fs::copy(Content(), customContent, fs::copy_options::recursive);
  fs::create_directories(customContent / "loops");
  WriteFile(customContent / "loops" / "self.json", R"({"name": "Self", "children": [{"prefab": "loops/self.json"}]})");
  const GameRun run = Execute("--view loops/self.json --frames 5");
  EXPECT_NE(run.status, 0);
  EXPECT_TRUE(Has(run, "nested prefab cycle: loops/self.json -> loops/self.json")) << run.output;
  EXPECT_FALSE(Has(run, "unknown")) << run.output;
}

}  // namespace
