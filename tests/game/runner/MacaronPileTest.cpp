// The macaron pile: collecting with its value pop-up and score, the pulse wave from the bottom
// up, the pile growing from its own macarons, a full pile, and macarons leaving for the boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/camera/FloatingNumber.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/detail/TextLayout.h"
#include "engine/render/RenderService.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "game/runner/MacaronStack.h"
#include "RunnerTestKit.h"

namespace {

using MacaronStack = Game::Scripts::InGame::MacaronStack;

class MacaronPileTest : public kvtest::RunnerTest {
 protected:
  MacaronStack& PlaceMacaron(int value, engine::Vector3 position) {
    engine::GameObject& object = Place("prefabs/runner/Macaron.json", position);
    MacaronStack& macaron = *object.GetComponent<MacaronStack>();
    macaron.collectPoint = value;
    return macaron;
  }
  void Pile(int count) {
    for (int i = 0; i < count; ++i) PlaceMacaron(1, {0, 0, 250}).AddToPlayer(false, true, true);
    context.Step();
  }
  std::vector<MacaronStack*> Macarons() const {
    std::vector<MacaronStack*> list;
    for (const auto& m : player()->CollectedMacaronsList) list.push_back(m.get());
    return list;
  }
  std::string ShownNumber() const {
    for (auto* number : engine::FindObjectsOfType<engine::camera::FloatingNumber>()) {
      if (number->playing()) return number->GetComponent<engine::render::TextLabel>()->text;
    }
    return "";
  }
};

TEST_F(MacaronPileTest, TheRunnerCollectsAMacaronWithItsValueShownAndAddedToTheScore) {
  MacaronStack& macaron = PlaceMacaron(3, {0, 0, 6});
  EXPECT_TRUE(macaron.CanHitPlayer);
  StartRun();
  for (int i = 0; i < 200 && !macaron.IsCollected; ++i) context.Step();
  ASSERT_TRUE(macaron.IsCollected);
  EXPECT_EQ(macaron.MacaronValue, 3);
  EXPECT_EQ(player()->CurrentScoreValue(), 3);
  EXPECT_EQ(ShownNumber(), "+3");
  EXPECT_EQ(player()->scoreLabelTextField->text, "3");
  EXPECT_FALSE(macaron.CanHitPlayer);
  EXPECT_TRUE(macaron.CanOrganize);
  EXPECT_TRUE(macaron.HasGravity);
  ASSERT_EQ(Macarons(), (std::vector<MacaronStack*>{&macaron}));
  EXPECT_EQ(macaron.MyPoint.get(), player()->upCollectableHolderPointsList[0].get());
  EXPECT_EQ(macaron.transform().parent(), &player()->upCollectableHolderPointsList[0]->transform());
  // It settles onto its slot and rides there.
  context.StepSeconds(1.0f);
  EXPECT_NEAR(macaron.transform().localPosition().y, 0.0f, 1e-3f);
  EXPECT_NEAR(macaron.transform().position().z, player()->upCollectableHolderPointsList[0]->transform().position().z,
              1e-3f);
}

TEST_F(MacaronPileTest, FourMacaronsPulseFromTheBottomUpAndStackAPieceHeightApart) {
  Pile(4);
  const std::vector<MacaronStack*> pile = Macarons();
  ASSERT_EQ(pile.size(), 4u);
  const float delays[] = {0.05f, 0.1f, 0.15f, 0.2f};
  for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(pile[i]->CurrentBoingDelayMacaron, delays[i]) << i;
  // A fresh wave: the bottom grows first, the top last.
  Game::Scripts::InGame::Player& runner = *player();
  context.StepSeconds(1.0f);
  runner.BoingAllMacaronStacks();
  context.StepSeconds(0.1f);
  EXPECT_GT(pile[0]->transform().localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(pile[3]->transform().localScale().x, 1.0f);
  context.StepSeconds(0.14f);
  EXPECT_GT(pile[3]->transform().localScale().x, 1.0f);
  context.StepSeconds(1.0f);
  for (MacaronStack* m : pile) EXPECT_NEAR(m->transform().localScale().x, 1.0f, 1e-4f);
  for (size_t i = 1; i < 4; ++i) {
    EXPECT_NEAR(pile[i]->transform().position().y - pile[i - 1]->transform().position().y, 0.75f, 0.02f) << i;
  }
}

TEST_F(MacaronPileTest, ACarriedMacaronPicksUpALooseOneAndAFullPileLeavesItOnTheTrack) {
  Pile(1);
  MacaronStack* carried = Macarons()[0];
  MacaronStack& loose = PlaceMacaron(2, carried->transform().position() + engine::Vector3{3, 0, 0});
  loose.transform().SetPosition(carried->transform().position());
  context.Step(2);
  ASSERT_TRUE(loose.IsCollected);
  EXPECT_EQ(Macarons().back(), &loose);

  Pile(static_cast<int>(player()->upCollectableHolderPointsList.size()) - 2);
  ASSERT_FALSE(player()->CanEarnMacaronStack());
  const int score = player()->CurrentScoreValue();
  MacaronStack& extra = PlaceMacaron(5, {0, 0, 250});
  extra.AddToPlayer(false, true, true);
  EXPECT_FALSE(extra.IsCollected);
  EXPECT_TRUE(extra.CanHitPlayer);
  EXPECT_EQ(player()->CurrentScoreValue(), score);
  EXPECT_EQ(Macarons().size(), player()->upCollectableHolderPointsList.size());
}

TEST_F(MacaronPileTest, AMacaronLeavingForABoxTakesOnlyItselfKeepsTheScoreAndGivesOneFailureHaptic) {
  Pile(3);
  const std::vector<MacaronStack*> pile = Macarons();
  const int score = player()->CurrentScoreValue();
  const size_t haptics = context.vendor().haptics().Played().size();
  engine::Ref<MacaronStack> top(pile[2]);
  engine::GameObject& object = pile[2]->gameObject();
  pile[2]->RemoveFromPlayerOnInteract(false, false, true, false);
  EXPECT_EQ(Macarons(), (std::vector<MacaronStack*>{pile[0], pile[1]}));
  EXPECT_EQ(player()->CurrentScoreValue(), score);
  EXPECT_EQ(context.vendor().haptics().Played().size(), haptics + 1);
  context.Step();
  EXPECT_EQ(top.get(), nullptr) << "its component is gone";
  EXPECT_EQ(object.transform().parent(), &level()->transform()) << "the object stays for the box";
  // A cut from the middle knocks the macarons above off, their value leaving the score.
  Pile(2);
  const std::vector<MacaronStack*> four = Macarons();
  four[1]->RemoveFromPlayerOnInteract(false, true, false, false);
  EXPECT_EQ(Macarons(), (std::vector<MacaronStack*>{four[0]}));
  EXPECT_EQ(player()->CurrentScoreValue(), score + 2 - 2);
  EXPECT_TRUE(four[3]->IsExploding());
  EXPECT_FALSE(four[3]->IsCollected);
}

TEST_F(MacaronPileTest, PiecesAndDecorationsChangeWhatIsShownAndHowHighThePileStacks) {
  MacaronStack& macaron = PlaceMacaron(1, {0, 0, 250});
  for (const auto& decoration : macaron.upgradeOpenRootList) EXPECT_FALSE(decoration->activeSelf());
  macaron.SetMacaronPieces(true, false, false);
  EXPECT_FLOAT_EQ(macaron.TotalYOffsetDiff, macaron.bottomYOffset + macaron.creamYOffset);
  EXPECT_FALSE(macaron.macaronCreamSkinnedMeshRenderer->gameObject().activeSelf());
  EXPECT_TRUE(macaron.macaronDoughTopSkinnedMeshRenderer->gameObject().activeSelf());
  macaron.SetMacaronPieces(false, false, false);
  EXPECT_FLOAT_EQ(macaron.TotalYOffsetDiff, macaron.bottomYOffset + macaron.creamYOffset) << "once only";
  macaron.AddToPlayer(false, true, true);
  PlaceMacaron(1, {0, 0, 250}).AddToPlayer(false, true, true);
  EXPECT_FLOAT_EQ(player()->upCollectableHolderPointsList[1]->FollowTarget->offset.y,
                  0.75f - macaron.TotalYOffsetDiff);
  for (int i = 0; i < 4; ++i) macaron.UpgradeMacaron();
  EXPECT_EQ(macaron.CurrentUpgradeLevel(), 2) << "stops once no hidden decoration is left beyond the level";
}

// Screen rectangles in pixels, from the game camera.
struct ScreenRect {
  float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
  void Add(engine::Vector3 screen) {
    left = std::min(left, screen.x);
    right = std::max(right, screen.x);
    bottom = std::min(bottom, screen.y);
    top = std::max(top, screen.y);
  }
  bool Overlaps(const ScreenRect& o) const {
    return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
  }
};

// From the chase camera a full pile stands beside the column, not in front of it: the main
// tray's number stays in sight however high the pile grows and however wide the number is.
TEST_F(MacaronPileTest, FromTheChaseCameraATallPileLeavesTheMainTraysNumberInSight) {
  StartRun();
  const engine::render::RenderSettings settings;
  const auto font = engine::render::Font::Load(settings.fontPath, settings.fontIndex);
  ASSERT_NE(font, nullptr);
  // The pile only grows, so the cases go from the lowest pile up.
  const struct {
    int value;
    size_t pile;
  } cases[] = {{999, 8},    {1000, 8},   {9999, 8},     {999, 30},    {4444, 30},
               {9999, 30},  {-9999, 30}, {12345, 30},   {-99999, 30}, {2147483647, 30}};
  for (const auto& c : cases) {
    player()->UpgradeLevel(c.value);
    Pile(static_cast<int>(c.pile - Macarons().size()));
    context.StepSeconds(1.5f);  // the camera's blend, the tray's scale and the pile's pulses are over
    const engine::render::Camera* camera = engine::render::Camera::main();
    ASSERT_NE(camera, nullptr);
    const engine::render::TextLabel& number = *Main()->ValueText();
    ASSERT_EQ(number.text, std::to_string(c.value));
    // Up to four digits the number keeps its full size; more shrink to four digits' width.
    if (std::abs(c.value) < 10000) {
      EXPECT_FLOAT_EQ(number.characterSize, 0.6f) << c.value;
    }
    // The label's box as the game's font lays it out, with its outline.
    const engine::Transform& at = number.transform();
    const float line = number.characterSize * at.lossyScale().y;
    const engine::Vector2 size = engine::render::detail::MeasureText(font.get(), number.text, line);
    const float outline = number.outlineWidth * at.lossyScale().x;
    const float halfWidth = 0.5f * size.x + outline;
    const float height = size.y + 2.0f * outline;
    ScreenRect label;
    for (float dx : {-halfWidth, halfWidth}) {
      for (float dy : {-0.5f * height, 0.5f * height}) {
        label.Add(camera->WorldToScreenPoint(at.position() + camera->transform().right() * dx + engine::Vector3{0, dy, 0}));
      }
    }
    const float screenWidth = static_cast<float>(camera->pixelWidth());
    EXPECT_GT(label.left, 0.0f) << c.value;
    EXPECT_LT(label.right, screenWidth) << c.value;
    ASSERT_EQ(Macarons().size(), c.pile);
    for (MacaronStack* macaron : Macarons()) {
      ScreenRect pile;
      bool reachesTheCamera = false;
      for (engine::render::Renderer* piece : macaron->gameObject().GetComponentsInChildren<engine::render::Renderer>()) {
        const engine::Bounds box = piece->bounds();
        for (int corner = 0; corner < 8; ++corner) {
          const engine::Vector3 screen = camera->WorldToScreenPoint({corner & 1 ? box.max().x : box.min().x,
                                                                     corner & 2 ? box.max().y : box.min().y,
                                                                     corner & 4 ? box.max().z : box.min().z});
          reachesTheCamera = reachesTheCamera || screen.z < 1.0f;
          pile.Add(screen);
        }
      }
      if (reachesTheCamera) {
        // The top of a full pile towers past the camera's plane (where a projection means
        // nothing), far above the top of the picture.
        EXPECT_GT(macaron->transform().position().y, camera->transform().position().y) << macaron->gameObject().name();
        continue;
      }
      EXPECT_FALSE(label.Overlaps(pile)) << "value " << c.value << ", pile " << c.pile << ": macaron "
                                         << macaron->gameObject().name() << " covers the number: x " << pile.left
                                         << ".." << pile.right << " y " << pile.bottom << ".." << pile.top
                                         << " against " << label.left << ".." << label.right << " y " << label.bottom
                                         << ".." << label.top;
    }
  }
}

}  // namespace

namespace {

// The runner's macaron count rides on its back: nothing before the first macaron, and in either
// lane of a half-track gate it stays on screen and clear of the main tray's number.
TEST_F(MacaronPileTest, TheCountOnTheRunnersBackStaysOnScreenInBothLanesAndShowsNoZero) {
  StartRun();
  player()->UpgradeLevel(999);
  const engine::render::TextLabel& count = *player()->scoreLabelTextField;
  EXPECT_EQ(count.text, "") << "no count before the first macaron";
  Pile(5);
  ASSERT_EQ(count.text, "5");
  const engine::render::RenderSettings settings;
  const auto font = engine::render::Font::Load(settings.fontPath, settings.fontIndex);
  ASSERT_NE(font, nullptr);
  const engine::render::Camera* camera = engine::render::Camera::main();
  ASSERT_NE(camera, nullptr);
  auto rectOf = [&](const engine::render::TextLabel& label) {
    const engine::Transform& at = label.transform();
    const engine::Vector2 size =
        engine::render::detail::MeasureText(font.get(), label.text, label.characterSize * at.lossyScale().y);
    const float outline = label.outlineWidth * at.lossyScale().x;
    ScreenRect rect;
    for (float dx : {-1.0f, 1.0f}) {
      for (float dy : {-1.0f, 1.0f}) {
        rect.Add(camera->WorldToViewportPoint(at.position() +
                                              camera->transform().right() * (dx * (0.5f * size.x + outline)) +
                                              engine::Vector3{0, dy * (0.5f * size.y + outline), 0}));
      }
    }
    return rect;
  };
  for (float lane : {-2.0f, 2.0f}) {
    SCOPED_TRACE(lane);
    player()->transform().SetLocalPosition({lane, 0, 0});
    context.StepSeconds(1.0f);
    const ScreenRect shown = rectOf(count);
    EXPECT_GE(shown.left, 0.0f);
    EXPECT_LE(shown.right, 1.0f);
    EXPECT_GE(shown.bottom, 0.0f);
    EXPECT_FALSE(shown.Overlaps(rectOf(*Main()->ValueText()))) << "the count covers the main tray's number";
  }
  // A pile lost to the last macaron shows no count again.
  player()->SetCurrentScoreValue(0);
  EXPECT_EQ(count.text, "");
}

}  // namespace

namespace {

// A screen size (pixels) for the lane table.
struct Screen {
  int width, height;
};

class MacaronPileLaneTest : public MacaronPileTest, public ::testing::WithParamInterface<Screen> {
 protected:
  MacaronPileLaneTest() {
    engine::render::RenderSettings settings;
    settings.width = GetParam().width;
    settings.height = GetParam().height;
    context.engine().EmplaceService<engine::render::RenderService>(settings);
  }
  static engine::Vector3 View(engine::Vector3 world) { return engine::render::Camera::main()->WorldToViewportPoint(world); }
  static ScreenRect Drawn(const engine::GameObject& object) {
    ScreenRect rect;
    for (engine::render::Renderer* piece : object.GetComponentsInChildren<engine::render::Renderer>()) {
      const engine::Bounds box = piece->bounds();
      for (int corner = 0; corner < 8; ++corner) {
        rect.Add(View({corner & 1 ? box.max().x : box.min().x, corner & 2 ? box.max().y : box.min().y,
                       corner & 4 ? box.max().z : box.min().z}));
      }
    }
    return rect;
  }
};

// From the chase camera, in every lane from the left edge to the right and on a 9:16 and a
// 9:19.5 phone: the runner, the column's first trays, the main tray's number, the count on the
// runner's back, the bottom of the pile and the track's edge beside the runner are all in the
// picture, and the pile (on the side towards the centre) keeps off the number.
TEST_P(MacaronPileLaneTest, EverythingThePlayerNeedsIsOnScreenInEveryLane) {
  StartRun();
  Carry({3, 4});
  player()->UpgradeLevel(9999);
  Pile(6);
  const auto font = engine::render::Font::Load(engine::render::RenderSettings{}.fontPath,
                                               engine::render::RenderSettings{}.fontIndex);
  ASSERT_NE(font, nullptr);
  auto labelRect = [&](const engine::render::TextLabel& label) {
    const engine::Transform& at = label.transform();
    const engine::Vector2 size =
        engine::render::detail::MeasureText(font.get(), label.text, label.characterSize * at.lossyScale().y);
    const float outline = label.outlineWidth * at.lossyScale().x;
    const engine::Vector3 right = engine::render::Camera::main()->transform().right();
    ScreenRect rect;
    for (float dx : {-1.0f, 1.0f}) {
      for (float dy : {-1.0f, 1.0f}) {
        rect.Add(View(at.position() + right * (dx * (0.5f * size.x + outline)) +
                      engine::Vector3{0, dy * (0.5f * size.y + outline), 0}));
      }
    }
    return rect;
  };
  auto onScreen = [](const ScreenRect& r) { return r.left >= 0.0f && r.right <= 1.0f && r.bottom >= 0.0f && r.top <= 1.0f; };
  auto describe = [](const ScreenRect& r) {
    return "x " + std::to_string(r.left) + ".." + std::to_string(r.right) + ", y " + std::to_string(r.bottom) + ".." +
           std::to_string(r.top);
  };
  // A pile that grows tall leans out of the picture at the top (it nears the camera's height);
  // its bottom three always stay in.
  const size_t bottomMacarons = 3;
  const engine::Transform& pileBase = *player()->transform().Find("Model/PileBase");
  const float rightSide = pileBase.localPosition().x;
  ASSERT_GT(rightSide, 0.0f);
  for (float lane : {-3.2f, -2.2f, 0.0f, 2.2f, 3.2f, 0.0f}) {
    SCOPED_TRACE("lane " + std::to_string(lane));
    player()->transform().SetLocalPosition({lane, 0, 0});
    if (lane == 2.2f) {
      // Crossing to the right of centre sends the pile over to the runner's left: a slide, not a jump.
      context.Step();
      EXPECT_GT(pileBase.localPosition().x, 0.0f);
      context.StepSeconds(0.14f);
      EXPECT_LT(std::abs(pileBase.localPosition().x), 0.5f * rightSide) << "half way over";
    }
    context.StepSeconds(1.5f);  // the camera's lean and the pile's change of side are over
    // On the side towards the centre, a little further out the further the runner is off it.
    const float side = pileBase.localPosition().x;
    EXPECT_EQ(side > 0.0f, lane <= 0.0f) << side;
    EXPECT_GE(std::abs(side), rightSide) << side;
    const ScreenRect runner = Drawn(player()->gameObject().transform().Find("Model")->gameObject());
    EXPECT_TRUE(onScreen(runner)) << "the runner: " << describe(runner);
    for (size_t i = 0; i < 3; ++i) {
      const ScreenRect tray = Drawn(Column()[i]->gameObject());
      EXPECT_TRUE(onScreen(tray)) << "tray " << i << ": " << describe(tray);
    }
    const ScreenRect number = labelRect(*Main()->ValueText());
    EXPECT_TRUE(onScreen(number)) << "the main tray's number: " << describe(number);
    const ScreenRect count = labelRect(*player()->scoreLabelTextField);
    EXPECT_TRUE(onScreen(count)) << "the count: " << describe(count);
    if (lane != 0.0f) {
      // The edge of the track beside the column, so the player sees how far they can still go.
      const engine::Vector3 edge = View({lane < 0.0f ? -4.0f : 4.0f, 0, Column()[2]->transform().position().z});
      EXPECT_TRUE(edge.x >= 0.0f && edge.x <= 1.0f) << "the track's edge beside the column at " << edge.x;
    }
    const std::vector<MacaronStack*> pile = Macarons();
    for (size_t i = 0; i < pile.size(); ++i) {
      const ScreenRect macaron = Drawn(pile[i]->gameObject());
      if (i < bottomMacarons) {
        EXPECT_TRUE(onScreen(macaron)) << "macaron " << i << ": " << describe(macaron);
      }
      EXPECT_FALSE(macaron.Overlaps(number)) << "macaron " << i << " covers the number: " << describe(macaron)
                                             << " over " << describe(number);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Phones, MacaronPileLaneTest, ::testing::Values(Screen{540, 960}, Screen{540, 1170}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                           return info.param.height == 960 ? std::string("Portrait9x16") : std::string("Tall9x19_5");
                         });

}  // namespace
