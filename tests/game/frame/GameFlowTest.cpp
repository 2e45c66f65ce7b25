// The level flow through the real game scene: first touch, win and fail, the save rules, the
// reload behind the fade and what the publisher's analytics see.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/DebugLevelResult.h"
#include "game/frame/FirstState.h"
#include "game/frame/GameManager.h"
#include "game/frame/Level.h"
#include "game/frame/Singleton.h"
#include "support/GameTestContext.h"

namespace {

using Game::Scripts::Managers::DebugLevelResult;
using Lines = std::vector<std::string>;

class GameFlowTest : public ::testing::Test {
 protected:
  kvtest::GameTestContext context;

  void SetUp() override { context.LoadScene(); }

  KelvorCore::Scripts::ActiveSaveData& Record() { return context.gameManager()->GetActiveSaveData(); }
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

TEST_F(GameFlowTest, WinningTheLastListedLevelSwitchesToRandomModeForGood) {
  // The shipped list, whatever its length: its leading tutorials are never drawn again.
  const auto& levels = *context.levelManager();
  const int32_t listed = static_cast<int32_t>(levels.levelList.size());
  const int32_t tutorials = levels.tutorialLevelCount;
  ASSERT_GE(listed - tutorials, 2) << "random mode needs two levels to choose from";
  for (int level = 1; level < listed; ++level) PlayAndWin();
  char last[16];
  std::snprintf(last, sizeof last, "Level%02d", listed);
  ASSERT_EQ(LevelName(), last);
  EXPECT_FALSE(Record().isRandom);
  std::set<int32_t> played;
  int32_t previous = listed - 1;
  for (int win = 0; win < 8; ++win) {
    PlayAndWin();
    EXPECT_TRUE(Record().isRandom);
    EXPECT_TRUE(context.levelManager()->IsRandom());
    // Past the tutorial levels, and never the level just played.
    EXPECT_GE(Record().levelIndex, tutorials);
    EXPECT_LE(Record().levelIndex, listed - 1);
    if (win > 0) {
      EXPECT_NE(Record().levelIndex, previous);
    }
    EXPECT_EQ(context.levelManager()->CurrentLevelIndex(), Record().levelIndex);
    EXPECT_EQ(LevelText(), "关卡 " + std::to_string(listed + 1 + win));
    previous = Record().levelIndex;
    played.insert(previous);
  }
  EXPECT_EQ(Record().levelNumber, listed + 7);
  // Each next press in random mode counts a random level.
  EXPECT_EQ(Record().playedRandomLevelCount, 8);
  EXPECT_GE(played.size(), 2u);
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
