/*
 * Checks how a ScoreManager keeps two totals, the player's money and the score of the current
 * level, and which events it raises. The fixture records all four notifications in one list, so
 * tests can check their order as well as their presence.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/frame/ScoreManager.h"
#include "support/GameTestContext.h"

namespace {

using KelvorCore::Scripts::ScoreManager;

class ScoreManagerTest : public ::testing::Test {
 protected:
  kvtest::GameTestContext context;
  ScoreManager& score = engine::GameObject::Create("ScoreManager").AddComponent<ScoreManager>();
  std::vector<std::string> raised;

  void SetUp() override {
    score.OnScoreIncreased.Subscribe([this](engine::Object&, const auto&) { raised.push_back("increased"); });
    score.OnScoreIncreasedAction.Subscribe([this] { raised.push_back("increased action"); });
    score.OnScoreDecreased.Subscribe([this](engine::Object&, const auto&) { raised.push_back("decreased"); });
    score.OnScoreDecreasedAction.Subscribe([this] { raised.push_back("decreased action"); });
  }
};

TEST_F(ScoreManagerTest, IncreaseAddsToMoneyAndLevelScoreAndAnnouncesBoth) {
  // Sets the money alone: the level score is still 15 after the increase, and the recorded list
  // holds no entry for this call.
  score.SetScore(40);
  score.IncreaseScore(15);
  EXPECT_EQ(score.GameScore(), 55);
  EXPECT_EQ(score.LevelScore(), 15);
  // An increase of zero changes nothing but still raises both events.
  score.IncreaseScore(0);
  EXPECT_EQ(score.GameScore(), 55);
  EXPECT_EQ(raised, (std::vector<std::string>{"increased", "increased action", "increased", "increased action"}));
  score.ResetLevelScore();
  EXPECT_EQ(score.LevelScore(), 0);
}

TEST_F(ScoreManagerTest, DecreaseNeverGoesBelowZeroAndStillAnnounces) {
  score.SetScore(30);
  score.IncreaseScore(5);
  // Money is 35 and the level score 5; taking 100 stops each at 0 separately.
  score.DecreaseScore(100);
  EXPECT_EQ(score.GameScore(), 0);
  EXPECT_EQ(score.LevelScore(), 0);
  EXPECT_EQ(raised.back(), "decreased action");
  EXPECT_EQ(raised[raised.size() - 2], "decreased");
}

TEST_F(ScoreManagerTest, MoneyStopsAtTheEndOfItsRange) {
  // One below the maximum plus 10 would overflow, so money stops at the limit while the level
  // score still counts the full 10.
  score.SetScore(std::numeric_limits<int32_t>::max() - 1);
  score.IncreaseScore(10);
  EXPECT_EQ(score.GameScore(), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(score.LevelScore(), 10);
}

}  // namespace
