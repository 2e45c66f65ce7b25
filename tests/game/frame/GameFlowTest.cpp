// The level flow through the real game scene: first touch, win and fail, the save rules, the
// reload behind the fade and what the publisher's analytics see.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/ActiveSaveData.h"
#include "game/frame/DebugLevelResult.h"
#include "game/frame/FirstState.h"
#include "game/frame/GameManager.h"
#include "game/frame/Level.h"
#include "game/frame/LevelManager.h"
#include "game/frame/Singleton.h"
#include "support/GameTestContext.h"

namespace {

using Game::Scripts::Managers::DebugLevelResult;
using Game::Scripts::Managers::LevelManager;
using Lines = std::vector<std::string>;

class GameFlowTest : public ::testing::Test {
 protected:
  kvtest::GameTestContext context;

  void SetUp() override { context.LoadScene(); }

  KelvorCore::Scripts::ActiveSaveData& Record() { return context.gameManager()->GetActiveSaveData(); }
  // A level template's root object carries the name its file is known by ("levels/level07.json":
  // "Level07").
  static std::string LevelNameOf(const engine::PrefabRef<KelvorCore::Scripts::LevelMono>& level) {
    std::string stem = std::filesystem::path(level.path()).stem().string();
    if (!stem.empty()) stem[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(stem[0])));
    return stem;
  }
  std::string LevelName() {
    auto* level = context.levelManager()->CurrentLevel();
    return level == nullptr ? "" : level->gameObject().name();
  }
  std::string LevelText() { return context.FindComponent<engine::ui::Text>("Game/UI/HUD/LevelText")->text; }
  bool Shown(const char* path) { return context.Find(path)->activeInHierarchy(); }
  void StartLevel() { context.Tap(kvtest::GameTestContext::PlayArea()); }
  void Press(const char* path) { context.Press(*context.FindComponent<engine::ui::Button>(path)); }
  void PressNext() { Press("Game/UI/WinPanel/Panel/NextButton"); }
  void PressRestart() { Press("Game/UI/GameOverPanel/Panel/RestartButton"); }
  float FaderAlpha() { return context.ui()->GetFader()->Alpha(); }
  // Frames until the level object changes (fails after five seconds); the fader's alpha in the
  // last frame before the change is kept in coveredAlpha.
  void WaitForLoad() {
    const std::string before = LevelName();
    auto* level = context.levelManager()->CurrentLevel();
    for (int i = 0; i < 300 && context.levelManager()->CurrentLevel() == level; ++i) {
      coveredAlpha = FaderAlpha();
      context.Step();
    }
    ASSERT_NE(context.levelManager()->CurrentLevel(), level) << "no level load after " << before;
  }
  // Until the fade out has uncovered the new level and play can be touched again.
  void WaitForReveal() { context.StepSeconds(0.6f); }
  float coveredAlpha = 0.0f;
  void Finish(DebugLevelResult::Result result) {
    ASSERT_TRUE(DebugLevelResult::Finish(result));
    context.Step();
  }
  void PlayAndWin() {
    StartLevel();
    Finish(DebugLevelResult::Result::Win);
    PressNext();
    WaitForLoad();
    WaitForReveal();
  }
};

TEST_F(GameFlowTest, FirstStartShowsLevelOneAndWritesTheFreshRecordAtOnce) {
  EXPECT_EQ(LevelName(), "Level01");
  EXPECT_EQ(LevelText(), "关卡 1");
  EXPECT_EQ(context.FindComponent<engine::ui::Text>("Game/UI/HUD/Money/MoneyText")->text, "0");
  EXPECT_TRUE(Shown("Game/UI/HUD"));
  EXPECT_FALSE(Shown("Game/UI/WinPanel"));
  EXPECT_FALSE(Shown("Game/UI/GameOverPanel"));
  EXPECT_FALSE(Shown("Game/UI/Settings"));
  EXPECT_EQ(context.SaveFileBytes(),
            "\xEF\xBB\xBF{\"levelNumber\":0,\"levelIndex\":0,\"score\":0,\"isRandom\":false,\"highScore\":0,"
            "\"allUpgradeSaveDataList\":[],\"zoneSaveDataList\":[],\"hapticDisabled\":false,\"soundDisabled\":false,"
            "\"playedRandomLevelCount\":0,\"ratingPopupShown\":false,\"lastUpgradeIncomePurchasedLevelIndex\":-1,"
            "\"lastUpgradeLevelPurchasedLevelIndex\":-1,\"incomeLevel\":0,\"valueLevel\":0}");
  // The state machine sits in its first state and ticking it changes nothing.
  auto* state = context.gameManager()->GetStateMachine().CurrentState().get();
  EXPECT_NE(dynamic_cast<Game::Scripts::Managers::FirstState*>(state), nullptr);
  context.Step(10);
  EXPECT_EQ(context.gameManager()->GetStateMachine().CurrentState().get(), state);
}

TEST_F(GameFlowTest, OnlyTheFirstTouchOutsideTheUIStartsTheLevel) {
  EXPECT_FALSE(DebugLevelResult::CanFinish());
  // A touch on a HUD button is the UI's, not play's.
  Press("Game/UI/HUD/SettingsButton");
  Press("Game/UI/Settings/Panel/ExitButton");
  EXPECT_FALSE(context.ui()->isGameStarted);
  EXPECT_TRUE(Shown("Game/UI/HUD/Tutorial"));
  context.TakeTrace();
  context.PlayScript(R"([{"t": 0.05, "finger": 0, "phase": "began", "x": 540, "y": 1000},
                         {"t": 0.20, "finger": 0, "phase": "moved", "x": 600, "y": 1000},
                         {"t": 0.30, "finger": 0, "phase": "ended", "x": 600, "y": 1000},
                         {"t": 0.50, "finger": 0, "phase": "began", "x": 300, "y": 900},
                         {"t": 0.60, "finger": 0, "phase": "ended", "x": 300, "y": 900}])");
  context.StepSeconds(0.8f);
  EXPECT_TRUE(context.ui()->isGameStarted);
  EXPECT_FALSE(context.ui()->IsLevelEnd());
  EXPECT_FALSE(Shown("Game/UI/HUD/Tutorial")) << "the first touch ends the tutorial";
  EXPECT_TRUE(Shown("Game/UI/HUD"));
  EXPECT_EQ(context.TakeTrace(), (Lines{"OnLevelStarted", "OnStartGame"}));
  EXPECT_EQ(context.AnalyticsLines(), (Lines{"level_started 1"}));
  EXPECT_TRUE(DebugLevelResult::CanFinish());
}

TEST_F(GameFlowTest, WinAdvancesTheRecordAndNextReloadsBehindTheFade) {
  StartLevel();
  context.TakeTrace();
  Finish(DebugLevelResult::Result::Win);
  EXPECT_EQ(context.TakeTrace(), (Lines{"OnWinCase"}));
  EXPECT_EQ(Record().levelNumber, 1);
  EXPECT_EQ(Record().levelIndex, 1);
  EXPECT_NE(context.SaveFileBytes().find("{\"levelNumber\":1,\"levelIndex\":1,"), std::string::npos);
  EXPECT_TRUE(Shown("Game/UI/WinPanel"));
  EXPECT_FALSE(Shown("Game/UI/HUD"));
  EXPECT_FALSE(DebugLevelResult::CanFinish());

  PressNext();
  const float clickedAt = engine::Time::time() - 2 * context.frameSeconds();
  EXPECT_TRUE(context.ui()->IsLevelEnd());
  EXPECT_GT(FaderAlpha(), 0.0f);  // the fade starts one frame after the click
  EXPECT_EQ(LevelName(), "Level01");
  WaitForLoad();
  // Fade in (0.5 s) plus the covered wait (0.1 s): the level changes unseen.
  EXPECT_NEAR(engine::Time::time() - clickedAt, 0.6f + context.frameSeconds(), 2.5f * context.frameSeconds());
  // Covered up to the frame of the swap, which the fade out then starts to uncover.
  EXPECT_EQ(coveredAlpha, 1.0f);
  EXPECT_GT(FaderAlpha(), 0.95f);
  EXPECT_EQ(LevelName(), "Level02");
  EXPECT_EQ(LevelText(), "关卡 2");
  EXPECT_TRUE(Shown("Game/UI/HUD"));
  EXPECT_FALSE(Shown("Game/UI/WinPanel"));
  EXPECT_FALSE(context.ui()->isGameStarted);
  context.StepSeconds(0.55f);
  EXPECT_EQ(FaderAlpha(), 0.0f);
  EXPECT_EQ(context.TakeTrace(), (Lines{"OnNextButtonClicked", "OnBeforeLevelLoad", "OnAfterLevelLoad Level02"}));
  // The registry hands out the new level's component, never the destroyed one.
  EXPECT_EQ(KelvorCore::Scripts::Singleton::Get<Game::Scripts::InGame::Level>(), context.levelManager()->CurrentLevel());
}

TEST_F(GameFlowTest, FailKeepsTheLevelAndRestartReloadsItAtOnceBehindTheFade) {
  StartLevel();
  context.gameManager()->GetScoreManager()->IncreaseScore(25);
  Finish(DebugLevelResult::Result::Fail);
  EXPECT_TRUE(Shown("Game/UI/GameOverPanel"));
  // The HUD and the tutorial step aside for the panel, as they do for the win panel.
  EXPECT_FALSE(Shown("Game/UI/HUD"));
  EXPECT_EQ(Record().levelNumber, 0);
  EXPECT_EQ(Record().levelIndex, 0);
  EXPECT_EQ(Record().score, 25);
  EXPECT_NE(context.SaveFileBytes().find("\"score\":25,"), std::string::npos);

  PressRestart();
  const float clickedAt = engine::Time::time() - 2 * context.frameSeconds();
  WaitForLoad();
  EXPECT_NEAR(engine::Time::time() - clickedAt, 0.6f, 2.5f * context.frameSeconds());
  EXPECT_EQ(coveredAlpha, 1.0f);
  EXPECT_EQ(LevelName(), "Level01");
  EXPECT_EQ(LevelText(), "关卡 1");
  EXPECT_EQ(context.FindComponent<engine::ui::Text>("Game/UI/HUD/Money/MoneyText")->text, "25");
  EXPECT_FALSE(Shown("Game/UI/GameOverPanel"));
}

TEST_F(GameFlowTest, AnalyticsSeeEachLevelWithItsNumberInOrder) {
  StartLevel();
  Finish(DebugLevelResult::Result::Win);
  PressNext();
  WaitForLoad();
  WaitForReveal();
  StartLevel();
  Finish(DebugLevelResult::Result::Fail);
  PressRestart();
  WaitForLoad();
  WaitForReveal();
  StartLevel();
  // The rate-us prompt of the first completed level reports itself as a custom event.
  EXPECT_EQ(context.AnalyticsLines(), (Lines{"level_started 1", "level_completed 1", "rate_us 1", "level_started 2",
                                              "level_failed 2", "level_started 2"}));
}

TEST_F(GameFlowTest, AfterTheLastListedLevelTheRandomPoolIsPlayedInOrderForGood) {
  const LevelManager& levels = *context.levelManager();
  const auto listed = static_cast<int32_t>(levels.LevelList().size());
  const auto pool = static_cast<int32_t>(levels.randomLevelList.size());
  ASSERT_GE(listed, 2);
  ASSERT_GE(pool, 2) << "the shipped game plays a random pool after its level list";
  for (int32_t level = 1; level < listed; ++level) PlayAndWin();
  ASSERT_EQ(LevelName(), LevelNameOf(levels.LevelList().back()));
  EXPECT_FALSE(Record().isRandom);

  std::vector<std::string> played{LevelName()};
  for (int32_t win = 0; win < 2 * pool + 1; ++win) {
    PlayAndWin();
    EXPECT_TRUE(Record().isRandom);
    EXPECT_TRUE(levels.IsRandom());
    // The pool is walked from its first entry and wraps around; the record stores the pool index.
    EXPECT_EQ(Record().levelIndex, win % pool);
    EXPECT_EQ(levels.CurrentLevelIndex(), Record().levelIndex);
    EXPECT_EQ(LevelName(), LevelNameOf(levels.randomLevelList[static_cast<size_t>(win % pool)]));
    // The level number keeps counting on from the list.
    EXPECT_EQ(LevelText(), "关卡 " + std::to_string(listed + win + 1));
    played.push_back(LevelName());
  }
  EXPECT_EQ(Record().levelNumber, listed + 2 * pool);
  // Each random level counts (enemies grow stronger with it).
  EXPECT_EQ(Record().playedRandomLevelCount, 2 * pool + 1);

  // The pool is ordered so that no level comes back within the recent-levels window, counting
  // the last listed level before it and the wrap-around.
  const auto window = static_cast<size_t>(levels.previousLevelCount) + 1;
  for (size_t at = 0; at + window <= played.size(); ++at) {
    const std::set<std::string> recent(played.begin() + static_cast<std::ptrdiff_t>(at),
                                       played.begin() + static_cast<std::ptrdiff_t>(at + window));
    EXPECT_EQ(recent.size(), window) << "a level repeats within " << window << " plays from play " << at;
  }
  // The teaching levels are not replayed.
  for (int32_t tutorial = 0; tutorial < levels.tutorialLevelCount; ++tutorial) {
    EXPECT_EQ(std::count(played.begin() + 1, played.end(), LevelNameOf(levels.LevelList()[static_cast<size_t>(tutorial)])),
              0);
  }
}

// The levels random mode plays after the last listed level is won, for a game started under
// `seed` from a record that has reached that level.
std::vector<std::string> RandomModeLevels(uint32_t seed, int wins) {
  int32_t listed = 0;
  {
    kvtest::GameTestContext probe;
    probe.LoadScene();
    listed = static_cast<int32_t>(probe.levelManager()->LevelList().size());
  }
  kvtest::GameTestOptions options;
  options.seed = seed;
  kvtest::GameTestContext game(options);
  KelvorCore::Scripts::ActiveSaveData record;
  record.levelNumber = listed - 1;
  record.levelIndex = listed - 1;
  game.WriteSaveFile(record.ToJson());
  game.LoadScene();
  std::vector<std::string> played;
  for (int win = 0; win < wins; ++win) {
    game.Tap(kvtest::GameTestContext::PlayArea());
    EXPECT_TRUE(DebugLevelResult::Finish(DebugLevelResult::Result::Win));
    game.Step();
    game.Press(*game.FindComponent<engine::ui::Button>("Game/UI/WinPanel/Panel/NextButton"));
    game.StepSeconds(1.2f);
    played.push_back(game.levelManager()->CurrentLevel()->gameObject().name());
  }
  return played;
}

TEST(GameRandomModeTest, RandomModePlaysTheSameLevelsWhateverTheRunSeed) {
  const std::vector<std::string> first = RandomModeLevels(1, 4);
  ASSERT_EQ(first.size(), 4u);
  EXPECT_EQ(RandomModeLevels(1, 4), first);
  // The pool's order is the designer's: another seed plays the same levels.
  EXPECT_EQ(RandomModeLevels(977, 4), first);
}

TEST_F(GameFlowTest, PlayingASpecificLevelNeverTouchesTheSavedProgress) {
  Game::Scripts::Managers::LevelManager& levels = *context.levelManager();
  levels.playSpecificLevel = true;
  levels.levelToPlay = 2;
  context.gameManager()->GetScoreManager()->IncreaseScore(30);
  StartLevel();
  Finish(DebugLevelResult::Result::Win);
  PressNext();
  WaitForLoad();
  WaitForReveal();
  EXPECT_EQ(LevelName(), "Level03");
  StartLevel();
  Finish(DebugLevelResult::Result::Fail);
  PressRestart();
  WaitForLoad();
  EXPECT_EQ(LevelName(), "Level03");
  EXPECT_EQ(Record().levelNumber, 0);
  EXPECT_EQ(Record().levelIndex, 0);
  // The rate-us prompt writes the record too, but the save rules stored neither level nor money.
  std::string error;
  const auto stored = KelvorCore::Scripts::ActiveSaveData::FromJson(context.SaveFileBytes(), error);
  ASSERT_TRUE(stored) << error;
  EXPECT_EQ(stored->levelNumber, 0);
  EXPECT_EQ(stored->levelIndex, 0);
  EXPECT_EQ(stored->score, 0);
}

TEST_F(GameFlowTest, MoneyLabelFollowsTheScoreManager) {
  auto* score = context.gameManager()->GetScoreManager();
  score->IncreaseScore(150);
  EXPECT_EQ(context.FindComponent<engine::ui::Text>("Game/UI/HUD/Money/MoneyText")->text, "150");
  score->DecreaseScore(40);
  EXPECT_EQ(context.FindComponent<engine::ui::Text>("Game/UI/HUD/Money/MoneyText")->text, "110");
  // Unsaved money is replaced by the record's at the next load.
  StartLevel();
  Finish(DebugLevelResult::Result::Win);
  EXPECT_EQ(Record().score, 110);
}

TEST(GameRestartTest, ProgressSurvivesARestartOfTheApp) {
  std::string folder = (std::filesystem::temp_directory_path() / "kv-restart-XXXXXX").string();
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  {
    kvtest::GameTestContext first({.dataFolder = folder});
    first.LoadScene();
    first.Tap(kvtest::GameTestContext::PlayArea());
    first.gameManager()->GetScoreManager()->IncreaseScore(70);
    ASSERT_TRUE(DebugLevelResult::Finish(DebugLevelResult::Result::Win));
    first.Step();
  }
  {
    kvtest::GameTestContext second({.dataFolder = folder});
    second.LoadScene();
    EXPECT_EQ(second.levelManager()->CurrentLevel()->gameObject().name(), "Level02");
    EXPECT_EQ(second.FindComponent<engine::ui::Text>("Game/UI/HUD/LevelText")->text, "关卡 2");
    EXPECT_EQ(second.FindComponent<engine::ui::Text>("Game/UI/HUD/Money/MoneyText")->text, "70");
    // The recent-levels window lives in memory only.
    EXPECT_TRUE(second.gameManager()->GetActiveSaveData().previousLevelIndexList.size() <= 1);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
