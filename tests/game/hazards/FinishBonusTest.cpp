// The finish area's bonus through the shipped finish prefab: the box placing, the rank ladder's
// numbering and lookups, the bonus routine's timing and score, and the high-score badge.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/data/Instantiate.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLabel.h"
#include "game/hazards/HighScore.h"
#include "game/hazards/IRank.h"
#include "game/hazards/MacaronBox.h"
#include "game/hazards/MacaronBoxPlacer.h"
#include "game/hazards/PlayerBonusTrigger.h"
#include "game/hazards/PreRankBase.h"
#include "game/hazards/RankBase.h"
#include "game/hazards/RankHelper.h"
#include "game/hazards/RankRoot.h"
#include "HazardTestKit.h"

namespace {

using Game::Scripts::InGame::MacaronBox;
using Game::Scripts::InGame::MacaronBoxPlacer;
using Game::Scripts::InGame::Finish::IRank;
using Game::Scripts::InGame::Finish::PlayerBonusTrigger;
using Game::Scripts::InGame::Finish::PreRankBase;
using Game::Scripts::InGame::Finish::RankHelper;

class FinishBonusTest : public kvtest::HazardTest {
 protected:
  // The shipped finish area far down the track, its ladder numbered at creation.
  engine::GameObject& PlaceFinish(float z = 200.0f) {
    engine::GameObject& area = Place("prefabs/finish/FinishArea.json", {0, 0, z});
    return area;
  }
  static std::vector<float> Values() { return RankHelper::RankValues(); }
};

TEST_F(FinishBonusTest, TheLadderIsNumberedInStepsSkippingOneValueBeforeEachMainBlock) {
  engine::GameObject& area = PlaceFinish();
  auto* bonus = In<PlayerBonusTrigger>(area, "Bonus");
  ASSERT_NE(bonus, nullptr);
  // Start 0, step 0.5, two groups of three: renumber the shipped ladder's first two groups.
  bonus->rankList.resize(2);
  bonus->defaultRankTextValue = 0.0f;
  bonus->rankTextOffsetValue = 0.5f;
  RankHelper::ClearRanks();
  RankHelper::OffsetValue = 0.5f;
  float next = 0.0f;
  for (auto& group : bonus->rankList) next = group->SetPreRankNumbers(next, 0.5f);
  EXPECT_FLOAT_EQ(next, 5.0f) << "the next group would start at 5";
  EXPECT_EQ(Values(), (std::vector<float>{0, 0.5f, 1, 2, 2.5f, 3, 3.5f, 4.5f}));
  EXPECT_EQ(In<PreRankBase>(area, "Ladder/Group1/Pre0")->rankNumber->text, "NOT MUCH");
  EXPECT_EQ(In<PreRankBase>(area, "Ladder/Group1/Pre1")->rankNumber->text, "0.5");
  EXPECT_EQ(In<PreRankBase>(area, "Ladder/Group2/Pre0")->rankNumber->text, "2.5");

  struct Case {
    float score, rank;
  };
  for (const Case& c : {Case{1.5f, 2}, Case{1.2f, 1}, Case{1.25f, 1}, Case{100, 4.5f}, Case{-3, 0}, Case{2.6f, 2.5f}}) {
    IRank* rank = RankHelper::GetCurrentRank(c.score);
    ASSERT_NE(rank, nullptr) << c.score;
    EXPECT_FLOAT_EQ(rank->RankValue(), c.rank) << c.score;
  }
  EXPECT_EQ(RankHelper::GetRank(1.5f), nullptr);
  // A second block with a value already taken is not found by it.
  auto* other = In<PreRankBase>(area, "Ladder/Group3/Pre0");
  other->SetRank(1.0f);
  EXPECT_EQ(&RankHelper::GetRank(1.0f)->AsBehaviour(), In<PreRankBase>(area, "Ladder/Group1/Pre2"));
}

TEST_F(FinishBonusTest, SevenMacaronsFillOneBoxAndThreeQuartersOfTheNextThenTheRunnerJumps) {
  engine::GameObject& area = PlaceFinish(40.0f);
  CarryMacarons(7);
  auto* placer = In<MacaronBoxPlacer>(area, "Placer");
  std::vector<MacaronBox*> boxes;
  for (const auto& box : placer->macaronBoxList) boxes.push_back(box.get());
  ASSERT_EQ(boxes.size(), 5u);
  const int score = player()->CurrentScoreValue();
  StartRun();
  ASSERT_TRUE(StepUntil([&] { return placer->IsEntered(); }, 10.0f));
  ASSERT_TRUE(StepUntil([&] { return boxes[1]->IsFinished(); }, 3.0f));
  EXPECT_EQ(boxes[0]->MacaronCount(), 4);
  EXPECT_EQ(boxes[1]->MacaronCount(), 3);
  EXPECT_FALSE(boxes[2]->IsFinished()) << "the third box is not visited";
  EXPECT_EQ(player()->CurrentScoreValue(), score + boxes[0]->value + boxes[1]->value);
  EXPECT_TRUE(player()->CollectedMacaronsList.empty());
  EXPECT_FLOAT_EQ(placer->JumpDelay(), 1.06f);
  // The runner lands on the money platform and the bonus routine starts.
  auto* bonus = In<PlayerBonusTrigger>(area, "Bonus");
  ASSERT_TRUE(StepUntil([&] { return bonus->IsRunning(); }, 3.0f));
  EXPECT_EQ(player()->PlayerHolder()->transform().parent(), placer->moneyRoot.get());
  EXPECT_NEAR(player()->PlayerHolder()->transform().localPosition().x, 0.0f, 0.01f);
  // The macarons sit in their slots.
  context.StepSeconds(1.0f);
  EXPECT_EQ(boxes[0]->macaronTransformList[3]->childCount(), 1u);
  EXPECT_NEAR(boxes[0]->macaronTransformList[3]->GetChild(0).localPosition().magnitude(), 0.0f, 1e-4f);
}

TEST_F(FinishBonusTest, EightMacaronsCloseTwoFullBoxesAndNoMacaronStillClosesTheFirst) {
  struct Case {
    int macarons;
    std::vector<int> counts;
    float jumpDelay;
  };
  for (const Case& c : {Case{8, {4, 4}, 1.06f}, Case{0, {0}, 1.03f}}) {
    SCOPED_TRACE(c.macarons);
    engine::GameObject& area = PlaceFinish(40.0f + 400.0f * static_cast<float>(c.macarons));
    if (c.macarons > 0) CarryMacarons(c.macarons);
    auto* placer = In<MacaronBoxPlacer>(area, "Placer");
    const int score = player()->CurrentScoreValue();
    placer->StartPlace();
    context.StepSeconds(1.0f);
    int paid = 0;
    for (size_t i = 0; i < placer->macaronBoxList.size(); ++i) {
      MacaronBox* box = placer->macaronBoxList[i].get();
      const bool visited = i < c.counts.size();
      EXPECT_EQ(box->IsFinished(), visited) << i;
      EXPECT_EQ(box->MacaronCount(), visited ? c.counts[i] : 0) << i;
      if (visited) paid += box->value;
    }
    EXPECT_EQ(player()->CurrentScoreValue(), score + paid);
    EXPECT_FLOAT_EQ(placer->JumpDelay(), c.jumpDelay);
  }
}

TEST_F(FinishBonusTest, TheRoutineCountsUpAndRisesForOneSecondOverSpeedAndEndsOnItsStartScore) {
  for (float speed : {1.0f, 2.0f}) {
    SCOPED_TRACE(speed);
    engine::GameObject& area = PlaceFinish(300.0f * speed);
    auto* bonus = In<PlayerBonusTrigger>(area, "Bonus");
    bonus->speed = speed;
    // A curve that ends back at 0: the score still ends on its start value.
    bonus->timerCurve = engine::AnimationCurve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0.6f, 0, 0}});
    player()->IsBonusStarted = false;
    player()->SetCurrentScoreValue(115 + 60);  // rank 60: the second group's middle block
    engine::Transform& platform = *bonus->moneyRoot;
    const float startY = platform.localPosition().y;
    const float rankY = RankHelper::GetRank(60.0f)->GetPosition().y;
    bonus->TriggerBonus(*player());
    context.StepSeconds(0.9f);
    EXPECT_EQ(player()->CurrentScoreValue(), 175) << "nothing moves in the first second";
    EXPECT_FLOAT_EQ(platform.localPosition().y, startY);
    context.StepSeconds(0.1f + 0.5f / speed);
    EXPECT_NEAR(player()->CurrentScoreValue(), 175, 10) << "the count is at its curve's peak";
    EXPECT_NEAR(platform.localPosition().y, rankY, 0.3f);
    EXPECT_TRUE(bonus->IsRunning());
    context.StepSeconds(0.5f / speed + 0.06f);
    EXPECT_FALSE(bonus->IsRunning()) << "done 1 + 1 / speed seconds after the trigger";
    EXPECT_EQ(player()->CurrentScoreValue(), 175);
    EXPECT_NEAR(platform.localPosition().y, startY + (rankY - startY) * 0.6f, 0.05f);
    EXPECT_TRUE(player()->IsBonusStarted);
    EXPECT_EQ(context.gameManager()->GetActiveSaveData().highScore, 60) << "the rank reached is the new best";
  }
}

TEST_F(FinishBonusTest, TheSavedHighScoreIsMarkedOnlyOnTheBlockOfExactlyThatValue) {
  context.gameManager()->GetActiveSaveData().highScore = 50;
  engine::GameObject& area = PlaceFinish();
  auto* block = In<PreRankBase>(area, "Ladder/Group2/Pre0");
  ASSERT_FLOAT_EQ(block->RankValue(), 50.0f);
  ASSERT_NE(block->HighScoreInstance(), nullptr);
  EXPECT_EQ(block->meshRenderer->baseColor(), block->highScoreMaterial);
  EXPECT_EQ(In<PreRankBase>(area, "Ladder/Group1/Pre0")->HighScoreInstance(), nullptr);
  // No badge for a best that matches no block exactly.
  context.gameManager()->GetActiveSaveData().highScore = 55;
  engine::GameObject& other = PlaceFinish(500.0f);
  for (const char* path : {"Ladder/Group2/Pre0", "Ladder/Group2/Pre1"}) {
    EXPECT_EQ(In<PreRankBase>(other, path)->HighScoreInstance(), nullptr) << path;
  }
  // Without a game manager the finish says so and places no badge; its ladder is still built.
  context.gameManager()->GetActiveSaveData().highScore = 50;
  engine::GameObject& manager = context.gameManager()->gameObject();
  manager.SetActive(false);
  KelvorCore::Scripts::Singleton::Remove<Game::Scripts::Managers::GameManager>();
  engine::LogCapture capture;
  engine::GameObject& alone = PlaceFinish(800.0f);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error,
                               "The Game Manager could not be found! From Player Bonus Trigger Awake"));
  EXPECT_EQ(In<PreRankBase>(alone, "Ladder/Group2/Pre0")->HighScoreInstance(), nullptr);
  EXPECT_FLOAT_EQ(In<PreRankBase>(alone, "Ladder/Group2/Pre0")->RankValue(), 50.0f);
  manager.SetActive(true);
}

TEST_F(FinishBonusTest, TheRisingRunnerLightsEachBlockItPassesOnceAndTheBadgeItCountsPastStaysLit) {
  context.gameManager()->GetActiveSaveData().highScore = 10;
  engine::GameObject& area = PlaceFinish();
  auto* bonus = In<PlayerBonusTrigger>(area, "Bonus");
  auto* badged = In<PreRankBase>(area, "Ladder/Group1/Pre1");
  ASSERT_NE(badged->HighScoreInstance(), nullptr);
  // The runner stands on the platform, as the box placer's jump leaves it.
  player()->PlayerHolder()->transform().SetParent(bonus->moneyRoot.get(), false);
  player()->PlayerHolder()->transform().SetLocalPosition(engine::Vector3::zero());
  player()->SetCurrentScoreValue(115 + 20);
  bonus->TriggerBonus(*player());
  context.StepSeconds(2.2f);
  ASSERT_FALSE(bonus->IsRunning());
  for (const char* path : {"Ladder/Group1/Pre0", "Ladder/Group1/Pre1", "Ladder/Group1/Pre2"}) {
    EXPECT_EQ(In<PreRankBase>(area, path)->PassedBy(), player()) << path;
  }
  EXPECT_EQ(In<PreRankBase>(area, "Ladder/Group2/Pre0")->PassedBy(), nullptr) << "above the rank reached";
  ASSERT_NE(player()->CurrentRank(), nullptr);
  EXPECT_FLOAT_EQ(player()->CurrentRank()->RankValue(), 20.0f);
  // The count runs with the rise from 0, so it read about 10 as the runner passed the best of 10:
  // the badge keeps its colours (it greys only when the count's rank is another block's).
  EXPECT_NE(badged->HighScoreInstance()->highScoreText->color, (engine::Color{0.5f, 0.5f, 0.5f, 1.0f}));
  EXPECT_EQ(badged->meshRenderer->baseColor(), badged->highScoreMaterial);
  EXPECT_EQ(context.gameManager()->GetActiveSaveData().highScore, 20);
  // Passing again changes nothing: the block keeps its first runner and its rank stays.
  player()->SetCurrentRank(nullptr);
  badged->GetTransform().SetPosition(badged->GetTransform().position());
  context.Step(3);
  EXPECT_EQ(player()->CurrentRank(), nullptr);
}

}  // namespace
