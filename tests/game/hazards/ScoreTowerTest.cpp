// The score-brick tower built from the shipped prefab: bricks, their colours, the road pieces and
// the lookups.
#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/render/TextLabel.h"
#include "game/hazards/BrickHelper.h"
#include "game/hazards/IBrick.h"
#include "game/hazards/ScoreBrick.h"
#include "game/hazards/ScoreBrickColorData.h"
#include "game/hazards/ScoreBrickController.h"
#include "HazardTestKit.h"

namespace {

using Game::Scripts::InGame::Finish::BrickHelper;
using Game::Scripts::InGame::Finish::ScoreBrick;
using Game::Scripts::InGame::Finish::ScoreBrickColorData;
using Game::Scripts::InGame::Finish::ScoreBrickController;
using ScoreTowerTest = kvtest::HazardTest;

TEST_F(ScoreTowerTest, TwentyBricksWithARoadPieceEveryEightAndColoursCyclingThroughTheCatalogue) {
  auto& tower = PlaceWith<ScoreBrickController>("prefabs/finish/ScoreTower.json", {6, 0, 40});
  context.Step();
  ASSERT_EQ(BrickHelper::Count(), 20u);
  EXPECT_EQ(tower.RoadPieces(), 2);
  const auto catalog = ScoreBrickColorData::Load(tower.colorCatalog);
  ASSERT_TRUE(catalog);
  auto* first = BrickHelper::GetBrick(1.0f);
  auto* sixth = BrickHelper::GetBrick(3.5f);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(sixth, nullptr);
  auto& a = static_cast<ScoreBrick&>(first->AsBehaviour());
  auto& f = static_cast<ScoreBrick&>(sixth->AsBehaviour());
  EXPECT_EQ(a.meshRenderer->baseColor(), catalog.value().brickColors[0]);
  EXPECT_EQ(f.meshRenderer->baseColor(), catalog.value().brickColors[0]) << "five colours: the sixth starts over";
  EXPECT_EQ(a.scoreText->text, "x1");
  EXPECT_EQ(f.scoreText->text, "x3.5");
  EXPECT_NEAR(f.transform().position().y - a.transform().position().y, 5.0f, 1e-4f);
  // A score between bricks takes the next one up; a brick low enough under a height is found.
  EXPECT_FLOAT_EQ(BrickHelper::GetBrick(3.2f)->Score(), 3.5f);
  EXPECT_EQ(BrickHelper::GetBrickWithUnderYPos(0.0f), first);
  EXPECT_EQ(BrickHelper::GetBrickWithUnderYPos(-10.0f), nullptr);
  // A score past the tower grows it (twice its size, up to three times) until a brick has it.
  EXPECT_FLOAT_EQ(BrickHelper::GetBrick(20.0f)->Score(), 20.0f);
  EXPECT_EQ(BrickHelper::Count(), 60u);
  // The pulse lights a grey brick and ends on its size.
  f.Init(3.5f, catalog.value().brickColors[2], true);
  EXPECT_EQ(f.meshRenderer->baseColor(), (engine::Color{0.5f, 0.5f, 0.5f, 1.0f}));
  const engine::Vector3 size = f.transform().localScale();
  f.SetScale(1.0f, 0.4f);
  EXPECT_EQ(f.meshRenderer->baseColor(), catalog.value().brickColors[2]);
  context.StepSeconds(0.2f);
  EXPECT_GT(f.transform().localScale().x, size.x * 1.3f);
  context.StepSeconds(0.3f);
  EXPECT_NEAR(f.transform().localScale().x, size.x, 1e-4f);
}

TEST_F(ScoreTowerTest, ABrickCatalogueWithoutColoursIsRefused) {
  EXPECT_FALSE(ScoreBrickColorData::Parse(R"({"brickColors": []})", "hazards/x.json"));
  const auto bad = ScoreBrickColorData::Parse(R"({"brickColors": ["#06D6A0", "green"]})", "hazards/x.json");
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.ErrorText().find("hazards/x.json: /brickColors/1"), std::string::npos) << bad.ErrorText();
}

}  // namespace
