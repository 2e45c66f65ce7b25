// The start-upgrade panel of the real game scene: opened by the level, closed by the first
// touch, its two cards in price or rewarded mode by the rule, paid and rewarded purchases with
// what they save and send, and the main tray taking the bought start value.
#include "game/upgrades/StartUpgradeButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/DebugLevelResult.h"
#include "game/frame/GameManager.h"
#include "game/frame/LevelManager.h"
#include "game/frame/ScoreManager.h"
#include "game/frame/Singleton.h"
#include "game/monetization/AdsTestScene.h"
#include "game/runner/CollectableStack.h"
#include "game/runner/Player.h"
#include "game/upgrades/UpgradeValues.h"

namespace {

using KelvorCore::GenericSystems::StartUpgradeButton;
using KelvorCore::Scripts::Singleton;
using kv_ads_test::AdsScene;
using Lines = std::vector<std::string>;

constexpr const char* kPanel = "Game/UI/StartUpgrade/Panel";
constexpr const char* kIncome = "Game/UI/StartUpgrade/Panel/IncomeCard";
constexpr const char* kLevel = "Game/UI/StartUpgrade/Panel/LevelCard";

// A fresh record holding `money`, as the save file stores it.
std::string SaveWithMoney(int money, int levelNumber = 0) {
  return "\xEF\xBB\xBF{\"levelNumber\":" + std::to_string(levelNumber) + ",\"levelIndex\":" + std::to_string(levelNumber) +
         ",\"score\":" + std::to_string(money) +
         ",\"isRandom\":false,\"highScore\":0,\"allUpgradeSaveDataList\":[],\"zoneSaveDataList\":[],"
         "\"hapticDisabled\":false,\"soundDisabled\":false,\"playedRandomLevelCount\":0,\"ratingPopupShown\":false,"
         "\"lastUpgradeIncomePurchasedLevelIndex\":-1,\"lastUpgradeLevelPurchasedLevelIndex\":-1,\"incomeLevel\":0,"
         "\"valueLevel\":0}";
}

class StartUpgradeTest : public ::testing::Test, public AdsScene {
 protected:
  // The game scene on a save holding `money`; ads as AdsScene starts them (`mode`), or none.
  void Open(int money, const char* mode = nullptr) {
    context.WriteSaveFile(SaveWithMoney(money));
    if (mode != nullptr) {
      Start(mode);
    } else {
      context.LoadScene();
      engine::Destroy(*context.Find("Ads"));
      context.Step(2);
    }
  }
  StartUpgradeButton& Card(const char* path) { return *context.FindComponent<StartUpgradeButton>(path); }
  std::string Text(const char* card, const char* child) {
    return context.FindComponent<engine::ui::Text>(std::string(card) + "/" + child)->text;
  }
  bool Shown(const std::string& path) { return context.Find(path)->activeInHierarchy(); }
  // The card's mode as the player sees it: the price pill or the ad badge.
  std::string Mode(const char* card) {
    const bool price = Shown(std::string(card) + "/Price");
    const bool reward = Shown(std::string(card) + "/Reward");
    return price && !reward ? "price" : reward && !price ? "rewarded" : "both or neither";
  }
  void Press(const char* card) { context.Press(*context.FindComponent<engine::ui::Button>(card)); }
  KelvorCore::Scripts::ActiveSaveData& Record() { return context.gameManager()->GetActiveSaveData(); }
  KelvorCore::Scripts::ScoreManager& Money() { return *Singleton::Get<KelvorCore::Scripts::ScoreManager>(); }
  Game::Scripts::InGame::Player& Runner() { return *Singleton::Get<Game::Scripts::InGame::Player>(); }
};

TEST_F(StartUpgradeTest, TheLevelOpensThePanelAndTheFirstTouchClosesIt) {
  Open(0);
  EXPECT_TRUE(Shown(kPanel));
  EXPECT_EQ(Text(kIncome, "LevelText"), "等级 1") << "stored level 0 shows as 1";
  EXPECT_EQ(Text(kLevel, "Price/Text"), "150$");
  Press(kIncome);
  EXPECT_TRUE(Shown(kPanel)) << "a card press does not start the run";
  context.Tap(kvtest::GameTestContext::PlayArea());
  EXPECT_FALSE(Shown(kPanel));
}

TEST_F(StartUpgradeTest, APaidPurchaseTakesThePriceSavesAndTurnsTheCardToAds) {
  Open(500);
  EXPECT_EQ(Mode(kIncome), "price") << "a fresh save: never bought, money covers 150";
  EXPECT_EQ(Mode(kLevel), "price");
  Press(kIncome);
  EXPECT_EQ(Money().GameScore(), 350);
  EXPECT_EQ(Record().score, 350);
  EXPECT_EQ(Record().incomeLevel, 1);
  EXPECT_EQ(Record().lastUpgradeIncomePurchasedLevelIndex, 0);
  EXPECT_EQ(Text(kIncome, "LevelText"), "等级 2");
  EXPECT_EQ(Text(kIncome, "Price/Text"), "200$") << "the next level's price";
  EXPECT_FLOAT_EQ(KelvorCore::GenericSystems::UpgradeValues::CurrentIncomeValue(), 2.0f);
  EXPECT_EQ(Mode(kIncome), "rewarded") << "bought with money in this level";
  EXPECT_EQ(Mode(kLevel), "price") << "350 still covers 150";
  EXPECT_NE(context.SaveFileBytes().find("\"score\":350"), std::string::npos);
  EXPECT_NE(context.SaveFileBytes().find("\"incomeLevel\":1"), std::string::npos);

  // Plenty of money does not bring the price back within the level.
  Money().SetScore(100000);
  Runner().OnScoreChangedAction.Raise();
  EXPECT_EQ(Mode(kIncome), "rewarded");
}

TEST_F(StartUpgradeTest, BuyingOneCardReEvaluatesTheOther) {
  Open(200);
  ASSERT_EQ(Mode(kLevel), "price");
  Press(kLevel);
  EXPECT_EQ(Money().GameScore(), 50);
  EXPECT_EQ(Mode(kIncome), "rewarded") << "50 no longer covers 150";
  EXPECT_EQ(Record().valueLevel, 1);
  // The start value bought goes to the main tray at once.
  context.Step(5);
  EXPECT_EQ(Runner().MainCollectable->TotalValue, Card(kLevel).GetValue());
  EXPECT_EQ(Card(kLevel).GetValue(), 12);
}

TEST_F(StartUpgradeTest, TheNextLevelOffersThePriceAgain) {
  Open(1000);
  Press(kIncome);
  ASSERT_EQ(Mode(kIncome), "rewarded");
  context.Tap(kvtest::GameTestContext::PlayArea());
  ASSERT_TRUE(Game::Scripts::Managers::DebugLevelResult::Finish(Game::Scripts::Managers::DebugLevelResult::Result::Win));
  context.Step();
  context.Press(*context.FindComponent<engine::ui::Button>("Game/UI/WinPanel/Panel/NextButton"));
  auto* level = context.levelManager()->CurrentLevel();
  for (int i = 0; i < 300 && context.levelManager()->CurrentLevel() == level; ++i) context.Step();
  context.Step(2);
  ASSERT_EQ(Record().levelNumber, 1);
  EXPECT_TRUE(Shown(kPanel));
  EXPECT_EQ(Mode(kIncome), "price");
  EXPECT_EQ(Text(kIncome, "LevelText"), "等级 2");
}

TEST_F(StartUpgradeTest, AWatchedAdUpgradesForFreeAndReportsIt) {
  Open(100, "always-fill");
  ASSERT_EQ(Mode(kIncome), "rewarded") << "100 does not cover 150";
  ClearEvents();
  Press(kIncome);
  EXPECT_EQ(Record().incomeLevel, 0) << "not before the ad";
  Wait(5.5f);
  EXPECT_EQ(Record().incomeLevel, 1);
  EXPECT_EQ(Money().GameScore(), 100);
  EXPECT_EQ(Record().lastUpgradeIncomePurchasedLevelIndex, -1);
  EXPECT_EQ(Events("rw_upgrade"), Lines{"rw_upgrade_purchased 1 new_upgrade_level=1 upgrade_name=upgrade_Income"});
  EXPECT_EQ(Mode(kIncome), "rewarded");
  // Rewarded only for lack of money: the price returns as soon as the money covers it.
  Money().SetScore(1000);
  Runner().OnScoreChangedAction.Raise();
  EXPECT_EQ(Mode(kIncome), "price");
}

TEST_F(StartUpgradeTest, WithoutAnAdsManagerARewardedCardUpgradesAtOnce) {
  Open(0);
  ASSERT_EQ(Mode(kLevel), "rewarded");
  Press(kLevel);
  EXPECT_EQ(Record().valueLevel, 1);
  EXPECT_EQ(Text(kLevel, "LevelText"), "等级 2");
  EXPECT_EQ(Money().GameScore(), 0);
  EXPECT_EQ(Card(kLevel).GetRewardName(), "upgrade_Level");
  EXPECT_EQ(Card(kLevel).GetRewardAmount(), 12.0f);
}

}  // namespace
