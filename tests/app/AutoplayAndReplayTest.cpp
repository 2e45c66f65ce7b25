// The game executable as the headless demo, the replay recorder and the balancing simulator
// are used from the command line: the bot plays real levels, runs are recorded and played back
// exactly, and bad replays or levels are refused without touching the save.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>

#include "support/RunGame.h"

namespace {

namespace fs = std::filesystem;
using kvtest::Content;
using kvtest::GameRun;
using kvtest::ReadAll;
using kvtest::Runner;
using kvtest::RunGame;

// The tests' own levels, which content changes do not move.
fs::path TestData() { return kvtest::SourceDir() / "tests" / "app" / "data"; }

std::string RunHash(const std::string& output) {
  const size_t at = output.rfind("run hash ");
  return at == std::string::npos ? std::string() : output.substr(at + 9, 16);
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
  // The game's content with the tests' levels added as levels/test/*.json.
  fs::path ContentWithTestLevels() {
    const fs::path content = data / "content";
    if (!fs::exists(content)) {
      fs::copy(Content(), content, fs::copy_options::recursive);
      fs::create_directories(content / "levels" / "test");
      for (const fs::path& level : fs::directory_iterator(TestData() / "levels")) {
        fs::copy_file(level, content / "levels" / "test" / level.filename());
      }
    }
    return content;
  }
  fs::path data;
};

// A number of the simulator's JSON: `"key": {... "field": N` for a spread, `"key": N` otherwise.
double JsonNumber(const std::string& json, const std::string& key, const std::string& field = "") {
  size_t at = json.find("\"" + key + "\": ");
  if (at == std::string::npos) return -1e9;
  if (!field.empty()) at = json.find("\"" + field + "\": ", at);
  if (at == std::string::npos) return -1e9;
  return std::atof(json.c_str() + json.find(": ", at) + 2);
}

TEST_F(AutoplayAndReplay, LevelsRunsUntilThatManyLevelsFinishedHoweverLongTheyTake) {
  // A real level takes the bot well over the 600 frames a run with no end is given.
  const GameRun run = RunGame("--levels 1 --seed 5 --data-dir " + (data / "a").string());
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("level 1: "), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("level 2: "), std::string::npos) << run.output;
  EXPECT_GT(FramesRun(run.output), 600) << run.output;

  const GameRun endless = RunGame("--data-dir " + (data / "b").string());
  ASSERT_EQ(endless.status, 0) << endless.output;
  EXPECT_EQ(FramesRun(endless.output), 600) << endless.output;

  const GameRun bounded = RunGame("--levels 3 --frames 50 --data-dir " + (data / "c").string());
  ASSERT_EQ(bounded.status, 0) << bounded.output;
  EXPECT_EQ(FramesRun(bounded.output), 50) << bounded.output;
}

TEST_F(AutoplayAndReplay, TheSkilledBotSteersRoundTheGapsAndTheRandomOneFallsInSooner) {
  const GameRun skilled = RunGame("--levels 2 --skill 1 --seed 7 --data-dir " + (data / "skilled").string());
  ASSERT_EQ(skilled.status, 0) << skilled.output;
  EXPECT_NE(skilled.output.find("level 1: win"), std::string::npos) << skilled.output;
  EXPECT_NE(skilled.output.find("level 2: win"), std::string::npos) << skilled.output;

  int lost = 0;
  for (int seed = 1; seed <= 3; ++seed) {
    const GameRun random = RunGame("--levels 2 --skill 0 --seed " + std::to_string(seed) + " --data-dir " +
                                   (data / ("random" + std::to_string(seed))).string());
    ASSERT_EQ(random.status, 0) << random.output;
    if (random.output.find("lost to hole") != std::string::npos) ++lost;
  }
  EXPECT_GT(lost, 0);

  for (const char* bad : {"--skill 1.5", "--skill -0.1", "--skill nan"}) {
    const GameRun refused = RunGame(std::string(bad) + " --data-dir " + (data / "bad").string());
    EXPECT_NE(refused.status, 0) << bad;
    EXPECT_FALSE(fs::exists(data / "bad" / "SaveFile.kelvor")) << bad;
  }
}

TEST_F(AutoplayAndReplay, ARecordedRunPlaysBackFrameForFrameWithTheSameSaveBytes) {
  // A bot run with lane changes, a loss, a revive behind an ad and a debug-key end.
  const fs::path replay = data / "runs" / "run.json";
  const GameRun recorded = RunGame("--levels 2 --seed 9 --skill 0.7 --record " + replay.string() + " --data-dir " +
                                   (data / "recorded").string());
  ASSERT_EQ(recorded.status, 0) << recorded.output;
  ASSERT_TRUE(fs::exists(replay)) << recorded.output;
  ASSERT_FALSE(RunHash(recorded.output).empty()) << recorded.output;
  for (const char* folder : {"first", "second"}) {
    const GameRun played = RunGame("--replay " + replay.string() + " --data-dir " + (data / folder).string());
    ASSERT_EQ(played.status, 0) << played.output;
    EXPECT_EQ(RunHash(played.output), RunHash(recorded.output)) << played.output;
    EXPECT_EQ(FramesRun(played.output), FramesRun(recorded.output));
    EXPECT_EQ(ReadAll(data / folder / "SaveFile.kelvor"), ReadAll(data / "recorded" / "SaveFile.kelvor"));
  }

  // The debug result goes through the keys, so it is in the recording too.
  const fs::path debugReplay = data / "debug.json";
  const GameRun debug = RunGame("--levels 2 --debug-result fail --record " + debugReplay.string() + " --data-dir " +
                                (data / "debug").string());
  ASSERT_EQ(debug.status, 0) << debug.output;
  EXPECT_NE(ReadAll(debugReplay).find("\"key\": \"F3\""), std::string::npos);
  const GameRun replayed = RunGame("--replay " + debugReplay.string() + " --data-dir " + (data / "debug2").string());
  EXPECT_EQ(RunHash(replayed.output), RunHash(debug.output)) << replayed.output;
  EXPECT_EQ(ReadAll(data / "debug2" / "SaveFile.kelvor"), ReadAll(data / "debug" / "SaveFile.kelvor"));
}

TEST_F(AutoplayAndReplay, AReplayOfAnotherVersionOrWithGarbageIsRefusedAndTouchesNoSave) {
  const std::string head = R"({"format": "kelvor-replay", "version": 1, "game": "0.1.0", "seed": 3, "scene": "", )";
  const std::string steps = R"("steps": [[0.016666668, 100]], )";
  struct Case {
    const char* name;
    std::string text;
    std::string expected;  // in the error, after the file's name
  };
  const Case cases[] = {
      {"game", R"({"format": "kelvor-replay", "version": 1, "game": "0.0.9", "seed": 3, "scene": "", )" + steps +
                   R"("events": []})",
       "recorded by Kelvor Runner 0.0.9, this is 0.1.0"},
      {"version", R"({"format": "kelvor-replay", "version": 2, "game": "0.1.0", "seed": 3, "scene": "", )" + steps +
                      R"("events": []})",
       "/version: replay version 2, this game reads version 1"},
      {"phase", head + steps + R"("events": [{"frame": 1, "t": 0, "finger": 0, "phase": "pressed", "x": 1, "y": 1}]})",
       "/events/0/phase: expected one of began"},
      {"order", head + steps + R"("events": [{"frame": 5, "key": "F2", "phase": "down"}, {"frame": 4, "key": "F2", "phase": "up"}]})",
       "/events/1/frame: events must be in frame order"},
      {"late", head + steps + R"("events": [{"frame": 100, "key": "F2", "phase": "down"}]})",
       "/events/0/frame: after the run's last frame (99)"},
      {"field", head + steps + R"("events": [{"frame": 1, "t": 0, "finger": 0, "phase": "began", "x": 1, "y": 1, "z": 2}]})",
       "/events/0/z: unknown field"},
      {"finger", head + steps + R"("events": [{"frame": 1, "t": 0, "finger": 99, "phase": "began", "x": 1, "y": 1}]})",
       "/events/0/finger: expected an integer from 0 to 31"},
      {"step", head + R"("steps": [[-1, 10]], "events": []})", "/steps/0/0: expected a time step above 0"},
      {"json", head + "\"steps\": [", "line"},
      {"seed", head + steps + R"("events": []})", "recorded with --seed 3, not 4"},
      {"emptyLevel", head + R"("level": "", )" + steps + R"("events": []})", "/level: expected a level file"},
      {"missingLevel", head + R"("level": "levels/missing.json", )" + steps + R"("events": []})",
       "/level: levels/missing.json"},
  };
  for (const Case& c : cases) {
    const fs::path file = data / (std::string(c.name) + ".json");
    std::ofstream(file) << c.text;
    const fs::path folder = data / (std::string("save_") + c.name);
    const std::string seed = std::string(c.name) == "seed" ? " --seed 4" : "";
    const GameRun run = RunGame("--replay " + file.string() + seed + " --data-dir " + folder.string());
    EXPECT_NE(run.status, 0) << c.name << "\n" << run.output;
    EXPECT_NE(run.output.find(file.string() + ": "), std::string::npos) << c.name << "\n" << run.output;
    EXPECT_NE(run.output.find(c.expected), std::string::npos) << c.name << "\n" << run.output;
    EXPECT_FALSE(fs::exists(folder / "SaveFile.kelvor")) << c.name;
  }
}

TEST_F(AutoplayAndReplay, TheSimulatorPlaysALevelManyTimesAndPrintsTheTable) {
  const GameRun table = RunGame("--simulate content/levels/level01.json --runs 6 --jobs 3 --skill 0.3");
  ASSERT_EQ(table.status, 0) << table.output;
  for (const char* expected : {"simulate: 6/6 runs", "levels/level01.json: 6 runs at skill 0.30", "win rate",
                               "lost by   enemy", "main tray at the finish line", "level score", "money earned",
                               "run length (s)"}) {
    EXPECT_NE(table.output.find(expected), std::string::npos) << expected << "\n" << table.output;
  }

  const GameRun json = RunGame("--simulate levels/level01.json --runs 4 --jobs 2 --json");
  ASSERT_EQ(json.status, 0) << json.output;
  for (const char* expected : {R"("runs": 4)", R"("played": 4)", R"("winRate": 1)", R"("lostBy": {"enemy": 0, "hole": 0, "obstacle": 0})",
                               R"("failedRuns": 0)", R"("seconds": {)", R"("winsAfterRevive": 0)", R"("runScore": {)"}) {
    EXPECT_NE(json.output.find(expected), std::string::npos) << expected << "\n" << json.output;
  }
}

TEST_F(AutoplayAndReplay, TheSimulatorRefusesALevelThatDoesNotLoad) {
  const struct {
    const char* level;
    const char* expected;
  } cases[] = {
      {"content/levels/missing.json", "content/levels/missing.json"},
      {"prefabs/runner/Tray.json", "prefabs/runner/Tray.json"},
      {"/etc/passwd", "/etc/passwd"},
  };
  for (const auto& c : cases) {
    const GameRun run = RunGame(std::string("--simulate ") + c.level + " --runs 3");
    EXPECT_NE(run.status, 0) << c.level << "\n" << run.output;
    EXPECT_NE(run.output.find(std::string("--simulate: ")), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("simulate: 0/"), std::string::npos) << "no run starts: " << run.output;
  }
}

// A level nobody can win, or nobody can lose, is a content fault.
TEST_F(AutoplayAndReplay, EveryShippedLevelIsWonByTheBestBotAndLostByTheRandomOne) {
  for (const fs::path& file : fs::directory_iterator(Content() / "levels")) {
    if (file.extension() != ".json") continue;
    const std::string level = "levels/" + file.filename().string();
    const GameRun best = RunGame("--simulate " + level + " --runs 3 --jobs 3 --skill 1 --json");
    ASSERT_EQ(best.status, 0) << level << "\n" << best.output;
    EXPECT_EQ(best.output.find(R"("wins": 0,)"), std::string::npos) << level << " is never won\n" << best.output;
    const GameRun random = RunGame("--simulate " + level + " --runs 4 --jobs 4 --skill 0 --json");
    ASSERT_EQ(random.status, 0) << level << "\n" << random.output;
    // A revive carries the runner on past what it lost to, so a win after one was a loss first.
    EXPECT_LT(JsonNumber(random.output, "wins") - JsonNumber(random.output, "winsAfterRevive"), 4)
        << level << " is never lost\n" << random.output;
    // Every loss on a shipped level has a cause a designer can act on.
    EXPECT_EQ(random.output.find(R"("other")"), std::string::npos) << level << "\n" << random.output;
  }
}

// The best bot plays the column forward through what lies ahead. On the choices level (start 10)
// it takes the 8 and the times operator (80), the dough tray that the dough machine and the bake
// gate raise to 13 and folds the column in at the adding door, leaves the 5 before the
// subtracting door alone, and beats the 50 enemy: about 150 at the line. Without the operator
// no column gets past 45, and the enemy must then be dodged.
TEST_F(AutoplayAndReplay, TheBestBotPlaysOperatorsMachinesDoorsAndEnemiesForTheHighestValue) {
  const fs::path content = ContentWithTestLevels();
  const GameRun best = RunGame("--simulate levels/test/ChoicesLevel.json --runs 6 --jobs 3 --skill 1 --json", content);
  ASSERT_EQ(best.status, 0) << best.output;
  EXPECT_EQ(JsonNumber(best.output, "wins"), 6) << best.output;
  EXPECT_GE(JsonNumber(best.output, "finishValue", "min"), 100) << best.output;
  EXPECT_GE(JsonNumber(best.output, "finishValue", "median"), 140) << best.output;
  // The money the level paid (the finish line's coins), counted before the result panel.
  EXPECT_GT(JsonNumber(best.output, "money", "min"), 0) << best.output;
  // Every choice is the best one at skill 1, yet the seed still varies the bot's reaction time,
  // and with it the run; one seed is one run.
  std::string hashes[3];
  for (int i = 0; i < 3; ++i) {
    const GameRun run = RunGame("--play-level levels/test/ChoicesLevel.json --levels 1 --skill 1 --seed " +
                                    std::to_string(i < 2 ? 1 : 2) + " --data-dir " + (data / std::to_string(i)).string(),
                                content);
    ASSERT_EQ(run.status, 0) << run.output;
    hashes[i] = RunHash(run.output);
    // The level score told is the one the win panel shows and the spin multiplies.
    std::smatch told, spun;
    ASSERT_TRUE(std::regex_search(run.output, told, std::regex(R"(level 1: win, .*, score ([0-9]+))"))) << run.output;
    ASSERT_TRUE(std::regex_search(run.output, spun, std::regex(R"(the spin grants [0-9]+ \(level score ([0-9]+) x)")))
        << run.output;
    EXPECT_EQ(told[1], spun[1].str());
  }
  EXPECT_EQ(hashes[0], hashes[1]);
  EXPECT_NE(hashes[0], hashes[2]);

  const GameRun random = RunGame("--simulate levels/test/ChoicesLevel.json --runs 6 --jobs 3 --skill 0 --json", content);
  ASSERT_EQ(random.status, 0) << random.output;
  EXPECT_LT(JsonNumber(random.output, "finishValue", "median"), JsonNumber(best.output, "finishValue", "min"))
      << random.output;
}

// A designer balances the pool's later levels by playing a level as the pool does after so many
// pool levels: its trays and enemies carry bigger numbers, and the table says which count it is.
TEST_F(AutoplayAndReplay, TheSimulatorPlaysALevelAsThePoolDoesAfterSoManyPoolLevels) {
  const fs::path content = ContentWithTestLevels();
  const std::string simulate = "--simulate levels/test/ChoicesLevel.json --runs 3 --jobs 3 --skill 1 --json";
  const GameRun first = RunGame(simulate + " --played-random 0", content);
  const GameRun later = RunGame(simulate + " --played-random 20", content);
  ASSERT_EQ(first.status, 0) << first.output;
  ASSERT_EQ(later.status, 0) << later.output;
  EXPECT_NE(later.output.find(R"("playedRandom": 20)"), std::string::npos) << later.output;
  EXPECT_EQ(JsonNumber(later.output, "wins"), 3) << later.output;
  EXPECT_GT(JsonNumber(later.output, "finishValue", "median"), 1.2 * JsonNumber(first.output, "finishValue", "median"))
      << first.output << later.output;
  const GameRun table =
      RunGame("--simulate levels/test/ChoicesLevel.json --runs 1 --jobs 1 --played-random 20", content);
  EXPECT_NE(table.output.find("1 runs at skill 1.00, as the pool plays it after 20 pool levels"), std::string::npos)
      << table.output;

  const GameRun alone = RunGame("--played-random 5 --data-dir " + (data / "alone").string());
  EXPECT_NE(alone.status, 0) << alone.output;
  EXPECT_NE(alone.output.find("--played-random: needs --play-level or --simulate"), std::string::npos) << alone.output;
  EXPECT_FALSE(fs::exists(data / "alone" / "SaveFile.kelvor"));
}

TEST_F(AutoplayAndReplay, TheSimulatorTellsWhatEachLostRunWasLostTo) {
  const fs::path content = ContentWithTestLevels();
  // Each level has its hazard across the whole track twice, or once for the wall: a revive goes
  // on past the first gap or row of enemies, and the wall pushes the revived runner back onto it.
  const struct {
    const char* level;
    const char* lostBy;
  } cases[] = {
      {"HoleAcross", R"("lostBy": {"enemy": 0, "hole": 2, "obstacle": 0})"},
      {"WallAcross", R"("lostBy": {"enemy": 0, "hole": 0, "obstacle": 2})"},
      {"EnemiesAcross", R"("lostBy": {"enemy": 2, "hole": 0, "obstacle": 0})"},
  };
  for (const auto& c : cases) {
    const GameRun run =
        RunGame(std::string("--simulate levels/test/") + c.level + ".json --runs 2 --jobs 2 --skill 1 --json", content);
    ASSERT_EQ(run.status, 0) << c.level << "\n" << run.output;
    EXPECT_NE(run.output.find(c.lostBy), std::string::npos) << c.level << "\n" << run.output;
  }
  // The table says the same.
  const GameRun table = RunGame("--simulate levels/test/HoleAcross.json --runs 2 --jobs 2 --skill 1", content);
  EXPECT_NE(table.output.find("lost by   enemy 0 hole 2 obstacle 0\n"), std::string::npos) << table.output;
}

// A revive just before the finish: the enemies across the track strike the main tray six units
// before the line, the bot revives, and the revived tray crosses the line while its trigger is
// still off for the second that keeps the enemies from striking it again. The line starts the
// rush there, as it tells the runner, so every run wins after its revive with the value the
// line saw.
TEST_F(AutoplayAndReplay, ARunRevivedJustBeforeTheFinishLineCrossesItAndWins) {
  const fs::path content = ContentWithTestLevels();
  const GameRun run =
      RunGame("--simulate levels/test/ReviveBeforeFinish.json --runs 2 --jobs 2 --skill 1 --json", content);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(JsonNumber(run.output, "wins"), 2) << run.output;
  EXPECT_EQ(JsonNumber(run.output, "winsAfterRevive"), 2) << run.output;
  EXPECT_EQ(JsonNumber(run.output, "finishValue", "count"), 2) << run.output;
  EXPECT_EQ(JsonNumber(run.output, "finishValue", "min"), 10) << run.output;
}

// The golden run: a replay recorded on the golden level (operators, a door, the dough machine
// and the bake gate, an enemy and the finish), played back twice. The run hash mixes every
// frame's state (runner, column, values, money), so one hash is the whole run frame by frame.
// tests/app/data/golden/README.md says when and how to record it again.
TEST_F(AutoplayAndReplay, TheGoldenRunPlaysBackToItsRecordedHashAndTheSameSaveTwice) {
  const fs::path content = ContentWithTestLevels();
  const fs::path golden = TestData() / "golden";
  std::istringstream expected(ReadAll(golden / "GoldenRun.hash"));
  std::string hash;
  long long frames = 0;
  expected >> hash >> frames;
  ASSERT_EQ(hash.size(), 16u) << "GoldenRun.hash: expected \"<run hash> <frames>\"";
  std::string save;
  for (const char* folder : {"first", "second"}) {
    const GameRun run = RunGame("--replay " + (golden / "GoldenRun.json").string() + " --data-dir " +
                                    (data / folder).string(),
                                content);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("OnAfterLevelLoad GoldenLevel"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Player: run won"), std::string::npos) << run.output;
    EXPECT_EQ(RunHash(run.output), hash) << "the game's rules changed? see tests/app/data/golden/README.md\n"
                                         << run.output;
    EXPECT_EQ(FramesRun(run.output), frames);
    const std::string bytes = ReadAll(data / folder / "SaveFile.kelvor");
    ASSERT_FALSE(bytes.empty());
    if (save.empty()) {
      save = bytes;
    } else {
      EXPECT_EQ(bytes, save);
    }
  }
  // A replay of one level refuses to play another.
  const GameRun other = RunGame("--replay " + (golden / "GoldenRun.json").string() +
                                    " --play-level levels/level01.json --data-dir " + (data / "other").string(),
                                content);
  EXPECT_NE(other.status, 0) << other.output;
  EXPECT_NE(other.output.find("recorded on levels/test/GoldenLevel.json, not levels/level01.json"), std::string::npos)
      << other.output;
  EXPECT_FALSE(fs::exists(data / "other" / "SaveFile.kelvor"));
}

}  // namespace
