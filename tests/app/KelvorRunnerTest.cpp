// The game executable end to end, headless: the bot starts each level, ends it with the debug
// result and presses next; the run leaves the save file, the stored settings and the analytics
// lines in the data folder, and a second run picks up the saved progress.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "support/RunGame.h"

namespace {

namespace fs = std::filesystem;
using kvtest::Content;
using kvtest::GameRun;
using kvtest::ReadAll;
using kvtest::Runner;

// Most checks here read the game's own output lines; `withLog` adds the log (standard error).
GameRun Execute(const std::string& arguments, bool withLog = false, const fs::path& content = Content()) {
  return kvtest::RunGame(arguments, content, withLog);
}

class KelvorRunner : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(Runner())) << Runner() << " is not built";
    std::random_device seed;
    data = fs::temp_directory_path() / ("kv_runner_" + std::to_string(seed()));
  }
  void TearDown() override { fs::remove_all(data); }
  fs::path data;
};

TEST_F(KelvorRunner, HeadlessRunPlaysLevelsAndKeepsProgressAcrossRuns) {
  // Each win spins the wheel for a rewarded ad (5 s) before the next level.
  const GameRun first = Execute("--frames 1500 --debug-result win --data-dir " + data.string());
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_NE(first.output.find("notification: OnLevelStarted"), std::string::npos) << first.output;
  EXPECT_NE(first.output.find("notification: OnWinCase"), std::string::npos) << first.output;
  EXPECT_NE(first.output.find("level 1: win"), std::string::npos) << first.output;
  EXPECT_NE(first.output.find("level 2: win"), std::string::npos) << first.output;
  EXPECT_NE(first.output.find("0 error(s)"), std::string::npos) << first.output;

  const std::string save = ReadAll(data / "SaveFile.kelvor");
  ASSERT_GE(save.size(), 3u);
  EXPECT_EQ(save.substr(0, 3), "\xEF\xBB\xBF") << "the save file starts with a byte-order mark";
  EXPECT_EQ(save.find("{\"levelNumber\":2,\"levelIndex\":2,"), 3u) << save;
  EXPECT_TRUE(fs::exists(data / "prefs.json"));
  const std::string analytics = ReadAll(data / "analytics.jsonl");
  EXPECT_NE(analytics.find("\"event\":\"level_completed\",\"level\":2"), std::string::npos) << analytics;

  // Starting again continues where the first run stopped: the third level.
  const GameRun second = Execute("--frames 600 --debug-result fail --data-dir " + data.string());
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_NE(second.output.find("level 1: fail"), std::string::npos) << second.output;
  const std::string more = ReadAll(data / "analytics.jsonl");
  EXPECT_NE(more.find("\"event\":\"level_failed\",\"level\":3"), std::string::npos) << more;
}

// A recorded player: one finger held from the first touch, steering into the loose trays of the
// first level (content/tests/runner/replay_level01.json). At the finish line the carried trays
// are cashed into coins, the main tray rushes through the value walls until one stops it, and
// the level is won; the money saved is what the coins brought to the counter.
TEST_F(KelvorRunner, AReplayedRunGrowsTheColumnCashesItAtTheFinishAndIsWonAtTheWalls) {
  const std::string replay = (Content() / "tests" / "runner" / "replay_level01.json").string();
  const GameRun run = Execute("--replay " + replay + " --frames 2000 --data-dir " + data.string(), true);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("notification: OnStartGame"), std::string::npos) << run.output;
  const std::string wonLine = "Player: run won, main tray 10, longest column ";
  const size_t won = run.output.find(wonLine);
  ASSERT_NE(won, std::string::npos) << run.output;
  const int longest = std::atoi(run.output.c_str() + won + wonLine.size());
  EXPECT_GE(longest, 15) << "the steering picks up most of the level's trays";
  EXPECT_NE(run.output.find("notification: OnWinCase"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("notification: OnFailCase"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("0 error(s)"), std::string::npos) << run.output;

  // Every coin that reached the counter raised the money; the last total is what was saved.
  const std::string increased = "notification: OnScoreIncreased ";
  const size_t last = run.output.rfind(increased);
  ASSERT_NE(last, std::string::npos) << "the finish paid coins\n" << run.output;
  const int money = std::atoi(run.output.c_str() + last + increased.size());
  EXPECT_GE(money, 80) << "the cashed column is worth most of the level's trays";
  const std::string save = ReadAll(data / "SaveFile.kelvor");
  EXPECT_EQ(save.find("{\"levelNumber\":1,\"levelIndex\":1,\"score\":" + std::to_string(money) + ","), 3u) << save;
  const std::string analytics = ReadAll(data / "analytics.jsonl");
  EXPECT_NE(analytics.find("\"event\":\"level_started\",\"level\":1"), std::string::npos) << analytics;
  EXPECT_NE(analytics.find("\"event\":\"level_completed\",\"level\":1"), std::string::npos) << analytics;
}

// A first level with a row of obstacles across the whole track: the bot cannot steer round it,
// the main tray is struck, and the level is lost with the fail screen; the loss is reported and
// the save keeps the level.
TEST_F(KelvorRunner, ALevelWhoseObstaclesStrikeTheMainTrayIsLost) {
  const fs::path content = data / "content";
  fs::create_directories(content);
  fs::copy(Content(), content, fs::copy_options::recursive);
  {
    std::ofstream level(content / "levels" / "level01.json");
    level << R"({"name": "Level01", "components": [{"type": "Level", "playerStartValue": 10, "maxScoreForScales": 20}],
  "children": [
    {"prefab": "prefabs/runner/Runner.json", "name": "Runner"},
    {"prefab": "prefabs/track/Floor.json", "position": [0, 0, 50], "scale": [1, 1, 100]},
    {"prefab": "prefabs/hazards/ObstacleWide.json", "position": [-2, 0, 30]},
    {"prefab": "prefabs/hazards/ObstacleWide.json", "position": [2, 0, 30]},
    {"prefab": "prefabs/finish/FinishArea.json", "position": [0, 0, 100]}]})";
  }
  const GameRun run = Execute("--frames 600 --levels 1 --data-dir " + data.string(), true, content);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("Player: run lost, main tray 10"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("notification: OnFailCase"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("notification: OnWinCase"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("level 1: fail"), std::string::npos) << run.output;
  const std::string analytics = ReadAll(data / "analytics.jsonl");
  EXPECT_NE(analytics.find("\"event\":\"level_failed\",\"level\":1"), std::string::npos) << analytics;
  const std::string save = ReadAll(data / "SaveFile.kelvor");
  EXPECT_EQ(save.find("{\"levelNumber\":0,\"levelIndex\":0,"), 3u) << "a loss keeps the level: " << save;
}

// Without a debug result the bot plays the level: it steers into the trays and away from the
// gaps until the end pit ends the run.
TEST_F(KelvorRunner, TheBotPlaysALevelToItsEnd) {
  const GameRun run = Execute("--levels 1 --frames 3000 --data-dir " + data.string(), true);
  ASSERT_EQ(run.status, 0) << run.output;
  // The level ends at its finish: the main tray is stopped by a value wall and the level is won.
  const std::string won = "Player: run won, main tray 10, longest column ";
  const size_t at = run.output.find(won);
  ASSERT_NE(at, std::string::npos) << run.output;
  EXPECT_GE(std::atoi(run.output.c_str() + at + won.size()), 15) << run.output;
  EXPECT_NE(run.output.find("level 1: win"), std::string::npos) << run.output;
}

// A first level of macarons before the finish, started with one touch: the trays are cashed at
// the finish line, the macarons packed into the box row, the runner lifted up the rank ladder and
// the main tray rushes through the walls to the win screen; the save keeps the money the coins
// brought and the rank reached as the best.
TEST_F(KelvorRunner, AReplayedRunPacksItsMacaronsRisesUpTheLadderAndWinsAtTheWalls) {
  const fs::path content = data / "content";
  fs::create_directories(content);
  fs::copy(Content(), content, fs::copy_options::recursive);
  {
    std::string level = R"({"name": "Level01", "components": [{"type": "Level", "playerStartValue": 12, "maxScoreForScales": 20}],
  "children": [
    {"prefab": "prefabs/runner/Runner.json", "name": "Runner"},
    {"prefab": "prefabs/track/Floor.json", "position": [0, 0, 30], "scale": [1, 1, 60]},
    {"prefab": "prefabs/runner/Tray.json", "position": [0, 0, 8], "overrides": {"CollectableStack": {"collectPoint": 25}}},
    {"prefab": "prefabs/runner/Tray.json", "position": [0, 0, 11], "overrides": {"CollectableStack": {"collectPoint": 10}}})";
    for (int i = 0; i < 8; ++i) {
      level += ",\n    {\"prefab\": \"prefabs/runner/Macaron.json\", \"position\": [0, 0, " + std::to_string(16 + 3 * i) + "]}";
    }
    level += ",\n    {\"prefab\": \"prefabs/finish/FinishArea.json\", \"position\": [0, 0, 60]}]}";
    std::ofstream(content / "levels" / "level01.json") << level;
    std::ofstream(data / "touch.json") << R"([{"t": 5.6, "finger": 0, "phase": "began", "x": 540, "y": 760},
      {"t": 5.7, "finger": 0, "phase": "ended", "x": 540, "y": 760}])";
  }
  const GameRun run =
      Execute("--replay " + (data / "touch.json").string() + " --frames 2400 --data-dir " + data.string(), true, content);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("MacaronBoxPlacer: 8 macarons packed, 2 boxes closed, score 134"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("PlayerBonusTrigger: score 134 lifted the runner to rank 20"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("Player: run won, main tray 12"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("notification: OnWinCase"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("0 error(s)"), std::string::npos) << run.output;
  const std::string increased = "notification: OnScoreIncreased ";
  const size_t last = run.output.rfind(increased);
  ASSERT_NE(last, std::string::npos) << run.output;
  const int money = std::atoi(run.output.c_str() + last + increased.size());
  // 25 -> 3 coins of 8, 10 -> one of 10; the walls 5 and 10 beaten by 12 pay four coins each.
  EXPECT_GE(money, 34) << run.output;
  const std::string save = ReadAll(data / "SaveFile.kelvor");
  EXPECT_NE(save.find("\"score\":" + std::to_string(money) + ","), std::string::npos) << save;
  EXPECT_NE(save.find("\"highScore\":20,"), std::string::npos) << save;
}

// A small bakery level played by the game as a player would, one tap to start and no steering:
// the main tray of 10 picks up a dough tray of 3, which the dough machine raises by its 5; the
// adding door folds it into the main tray; a tray of 2 joins and the multiply operator combines
// it with the main tray. The value the game reports at the walls is what those numbers give.
TEST_F(KelvorRunner, AReplayedBakeryRunEndsWithTheMainTrayItsDoorOperatorAndMachineGive) {
  fs::create_directories(data);
  std::ofstream(data / "touch.json") << R"([{"t": 5.6, "finger": 0, "phase": "began", "x": 540, "y": 760},
      {"t": 5.7, "finger": 0, "phase": "ended", "x": 540, "y": 760}])";
  const GameRun run = Execute("--play-level tests/runner/BakeryRunLevel.json --replay " + (data / "touch.json").string() +
                                  " --frames 2400 --data-dir " + data.string(),
                              true);
  ASSERT_EQ(run.status, 0) << run.output;
  const int start = 10, doughTray = 3, doughPoint = 5, joining = 2;
  const int expected = (start + (doughTray + doughPoint)) * joining;
  EXPECT_NE(run.output.find("Player: run won, main tray " + std::to_string(expected) + ","), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("notification: OnWinCase"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("0 error(s)"), std::string::npos) << run.output;
}

// The level names of a list of the game scene's level manager, in order ("level13" for
// "levels/level13.json").
std::vector<std::string> SceneLevelList(const std::string& key) {
  const std::string scene = ReadAll(Content() / "scenes" / "GameScene.json");
  const size_t at = scene.find("\"" + key + "\"");
  const size_t end = scene.find(']', at);
  std::vector<std::string> names;
  const std::regex file(R"(levels/(level\d+)\.json)");
  const std::string list = scene.substr(at, end - at);
  for (std::sregex_iterator m(list.begin(), list.end(), file), none; m != none; ++m) names.push_back((*m)[1]);
  return names;
}

TEST_F(KelvorRunner, AfterTheLastListedLevelTheGameGoesOnThroughTheRandomPoolInOrder) {
  const std::vector<std::string> listed = SceneLevelList("levelList");
  const std::vector<std::string> pool = SceneLevelList("randomLevelList");
  ASSERT_GE(listed.size(), 2u);
  ASSERT_GE(pool.size(), 4u);
  // A player whose record has reached the last listed level.
  fs::create_directories(data);
  const std::string last = std::to_string(listed.size() - 1);
  std::ofstream(data / "SaveFile.kelvor", std::ios::binary)
      << "\xEF\xBB\xBF{\"levelNumber\":" << last << ",\"levelIndex\":" << last
      << ",\"score\":0,\"isRandom\":false,\"highScore\":0,\"allUpgradeSaveDataList\":[],\"zoneSaveDataList\":[],"
         "\"hapticDisabled\":false,\"soundDisabled\":false,\"playedRandomLevelCount\":0,\"ratingPopupShown\":true,"
         "\"lastUpgradeIncomePurchasedLevelIndex\":-1,\"lastUpgradeLevelPurchasedLevelIndex\":-1,\"incomeLevel\":0,"
         "\"valueLevel\":0}";
  const GameRun run = Execute("--debug-result win --levels 4 --data-dir " + data.string());
  ASSERT_EQ(run.status, 0) << run.output;
  std::vector<std::string> loaded;
  const std::regex load(R"(notification: OnAfterLevelLoad Level(\d+))");
  for (std::sregex_iterator m(run.output.begin(), run.output.end(), load), none; m != none; ++m) {
    loaded.push_back("level" + (*m)[1].str());
  }
  // The run starts on the last listed level (its number counted from 1), then each win loads the
  // pool's next entry.
  const std::string analytics = ReadAll(data / "analytics.jsonl");
  EXPECT_NE(analytics.find("\"event\":\"level_completed\",\"level\":" + std::to_string(listed.size())),
            std::string::npos)
      << analytics;
  ASSERT_EQ(loaded.size(), 4u) << run.output;
  EXPECT_EQ(loaded, std::vector<std::string>(pool.begin(), pool.begin() + 4));
  // Four wins: the last listed level and three of the pool. The record is in random mode for good,
  // at the pool's fourth entry, the level number counting on.
  const std::string saved = ReadAll(data / "SaveFile.kelvor");
  EXPECT_NE(saved.find("\"levelIndex\":3,"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"isRandom\":true"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"levelNumber\":" + std::to_string(listed.size() + 3) + ","), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"playedRandomLevelCount\":3"), std::string::npos) << saved;
}

TEST_F(KelvorRunner, BadCommandLinesAreRefused) {
  EXPECT_NE(Execute("--debug-result maybe").status, 0);
  EXPECT_NE(Execute("--frames -3").status, 0);
  EXPECT_NE(Execute("--replay /nonexistent/touches.json").status, 0);
}

TEST_F(KelvorRunner, AWonLevelIsSpunForARewardedAdAndPaysTheMultipliedLevelScore) {
  fs::create_directories(data);
  std::ofstream(data / "debug.json") << R"({"v0_enable_ads_debug": true})";
  // The bot steers through the first level's walls, wins it and spins the wheel.
  const GameRun run = Execute("--frames 3000 --levels 1 --ads always-fill --remote-config " +
                                  (data / "debug.json").string() + " --data-dir " + data.string(),
                              true);
  ASSERT_EQ(run.status, 0) << run.output;
  std::smatch won, spun;
  ASSERT_TRUE(std::regex_search(run.output, won, std::regex(R"(level 1: win, money (\d+),)"))) << run.output;
  ASSERT_TRUE(std::regex_search(run.output, spun,
                                std::regex(R"(SpinController: the spin grants (\d+) \(level score (\d+) x (\d)\))")))
      << run.output;
  const int money = std::stoi(won[1]), paid = std::stoi(spun[1]), score = std::stoi(spun[2]), times = std::stoi(spun[3]);
  EXPECT_GT(score, 0) << "the walls paid into the level's score";
  EXPECT_TRUE(times == 2 || times == 3 || times == 5) << times;
  EXPECT_EQ(paid, score * times);
  const std::string save = ReadAll(data / "SaveFile.kelvor");
  EXPECT_NE(save.find("\"score\":" + std::to_string(money + paid) + ","), std::string::npos)
      << "the won level's money and the spin's payout are saved: " << money << " + " << paid << "\n" << save;
  // The payout leads on to the next level by itself: the bot never pressed next.
  EXPECT_EQ(save.find("{\"levelNumber\":1,\"levelIndex\":1,"), 3u) << save;
  const std::string analytics = ReadAll(data / "analytics.jsonl");
  for (const char* expected : {"\"event\":\"DEBUG_pendra_ads_init\"", "\"desc\":\"Rewarded shown.\"",
                               "\"desc\":\"Rewarded received.\"", "\"desc\":\"Rewarded closed.\"",
                               "\"event\":\"rw_spin\",\"level\":2", "\"desc\":\"Banner ad loaded.\""}) {
    EXPECT_NE(analytics.find(expected), std::string::npos) << expected << "\n" << analytics;
  }
  EXPECT_LT(analytics.find("\"desc\":\"Rewarded received.\""), analytics.find("\"event\":\"rw_spin\""));
}

TEST_F(KelvorRunner, ABrokenAdsFileOrAnUnknownAdsModeStopsTheStartWithAClearError) {
  const GameRun mode = Execute("--frames 10 --ads sometimes", true);
  EXPECT_NE(mode.status, 0);
  EXPECT_NE(mode.output.find("sometimes"), std::string::npos) << mode.output;

  // A content folder like the shipped one with a broken ads file.
  const fs::path content = data / "content";
  fs::create_directories(content);
  for (const fs::directory_entry& entry : fs::directory_iterator(Content())) {
    if (entry.path().filename() != "ads.json") fs::create_symlink(fs::absolute(entry.path()), content / entry.path().filename());
  }
  std::ofstream(content / "ads.json") << R"({"rewardedFillRate": 2})";
  const GameRun broken = Execute("--frames 10 --data-dir " + (data / "d").string(), true, content);
  EXPECT_NE(broken.status, 0);
  EXPECT_NE(broken.output.find((content / "ads.json").string() + ": /rewardedFillRate: expected a rate from 0 to 1"),
            std::string::npos)
      << broken.output;
}

TEST_F(KelvorRunner, ALostLevelIsRevivedForARewardedAdAndTheRunGoesOnToItsEnd) {
  fs::create_directories(data);
  std::ofstream(data / "debug.json") << R"({"v0_enable_ads_debug": true})";
  // The bot ends each run as a loss; the revived run is lost the same way.
  const GameRun run = Execute("--frames 4000 --levels 1 --debug-result fail --ads always-fill --remote-config " +
                              (data / "debug.json").string() + " --data-dir " + data.string());
  ASSERT_EQ(run.status, 0) << run.output;
  const size_t lost = run.output.find("level 1: fail,");
  const size_t revived = run.output.find("level 1: fail after a revive,");
  ASSERT_NE(lost, std::string::npos) << run.output;
  ASSERT_NE(revived, std::string::npos) << run.output;
  EXPECT_LT(lost, revived);
  const std::string analytics = ReadAll(data / "analytics.jsonl");
  const size_t failed = analytics.find("\"event\":\"level_failed\",\"level\":1");
  const size_t watched = analytics.find("\"desc\":\"Rewarded received.\"");
  const size_t revive = analytics.find("\"event\":\"rw_revive\",\"level\":1");
  ASSERT_NE(failed, std::string::npos) << analytics;
  ASSERT_NE(watched, std::string::npos) << analytics;
  ASSERT_NE(revive, std::string::npos) << analytics;
  EXPECT_LT(failed, watched);
  EXPECT_LT(watched, revive);
  EXPECT_NE(analytics.find("\"event\":\"level_failed\",\"level\":1", revive), std::string::npos)
      << "the revived run ends again";
  const std::string save = ReadAll(data / "SaveFile.kelvor");
  EXPECT_EQ(save.find("{\"levelNumber\":0,\"levelIndex\":0,\"score\":0,"), 3u) << save;
}

// --view takes the paths the level checker takes, frames what it shows, and names the real
// problem of a file that does not load.
TEST_F(KelvorRunner, ViewShowsALevelFromAboveWhicheverWayItsPathIsWritten) {
  const std::string args = " --frames 3 --data-dir " + data.string() + " --screenshot " + (data / "view.png").string();
  for (const std::string& path :
       {std::string("levels/level01.json"), std::string("content/levels/level01.json"),
        (Content() / "levels" / "level01.json").string(), std::string("levels/./level01.json")}) {
    const GameRun run = Execute("--view " + path + args, true);
    EXPECT_EQ(run.status, 0) << path << "\n" << run.output;
    EXPECT_NE(run.output.find("Viewing levels/level01.json"), std::string::npos) << path << "\n" << run.output;
  }
  // The level's whole length is in the picture, not a thin line on the horizon.
  const auto image = engine::render::Image::ReadFile((data / "view.png").string());
  ASSERT_TRUE(image.has_value());
  int top = image->height, bottom = -1;
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      const uint8_t* p = &image->rgba[(static_cast<size_t>(y) * static_cast<size_t>(image->width) + static_cast<size_t>(x)) * 4];
      if (p[0] > p[2] + 10) {  // the track's warm colours, not the blue sky
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  EXPECT_GE(bottom - top, image->height * 6 / 10) << "rows " << top << " to " << bottom;
}

TEST_F(KelvorRunner, ViewReportsTheRealProblemAndWhatItCanShow) {
  // A prefab the loader refuses: the message is the prefab loader's, not a scene's.
  const fs::path content = data / "content";
  fs::create_directories(content);
  fs::copy(Content(), content, fs::copy_options::recursive);
  {
    std::ofstream broken(content / "levels" / "broken.json");
    broken << R"({"name": "Broken", "components": [{"type": "NoSuchComponent"}]})";
  }
  const std::string args = " --frames 3 --data-dir " + data.string();
  GameRun run = Execute("--view levels/broken.json" + args, true, content);
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.output.find("NoSuchComponent"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("of a scene"), std::string::npos) << run.output;

  run = Execute("--view levels/nowhere.json" + args, true);
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.output.find("levels/nowhere.json"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("--view shows"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("levels/level02.json"), std::string::npos) << "it lists what it can show\n" << run.output;
  EXPECT_NE(run.output.find("scenes/GameScene.json"), std::string::npos) << run.output;

  run = Execute("--view /etc/hostname" + args, true);
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.output.find("not inside the content folder"), std::string::npos) << run.output;
  run = Execute("--view scenes/build.json" + args, true);
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.output.find("the scene list"), std::string::npos) << run.output;
}

}  // namespace
