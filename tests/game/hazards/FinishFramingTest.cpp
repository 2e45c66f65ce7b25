// What the player sees of the finish, through the game's own camera rig and the shipped finish
// area: the box row with the main tray's number clear of the pile, the rank reached beside the
// runner and clear of the HUD, and the rush chased from behind the main tray with the next wall's
// number ahead of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLabel.h"
#include "engine/render/detail/TextLayout.h"
#include "game/hazards/IRank.h"
#include "game/hazards/MacaronBox.h"
#include "game/hazards/MacaronBoxPlacer.h"
#include "game/hazards/PlayerBonusTrigger.h"
#include "game/hazards/RankHelper.h"
#include "game/hazards/WallBase.h"
#include "game/runner/MacaronStack.h"
#include "HazardTestKit.h"

namespace {

using Game::Scripts::InGame::MacaronBoxPlacer;
using Game::Scripts::InGame::MacaronStack;
using Game::Scripts::InGame::WallBase;
using Game::Scripts::InGame::Finish::IRank;
using Game::Scripts::InGame::Finish::PlayerBonusTrigger;
using Game::Scripts::InGame::Finish::RankHelper;
using State = KelvorCore::Scripts::CameraStateHelper;

// A rectangle in viewport units ((0, 0) bottom left, (1, 1) top right) with the nearest depth.
struct ViewRect {
  float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f, depth = 1e9f;
  void Add(engine::Vector3 p) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    bottom = std::min(bottom, p.y);
    top = std::max(top, p.y);
    depth = std::min(depth, p.z);
  }
  bool Overlaps(const ViewRect& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
  bool OnScreen() const { return depth > 0.0f && left >= 0.0f && right <= 1.0f && bottom >= 0.0f && top <= 1.0f; }
  std::string Describe() const {
    return "x " + std::to_string(left) + ".." + std::to_string(right) + ", y " + std::to_string(bottom) + ".." +
           std::to_string(top) + ", depth " + std::to_string(depth);
  }
};

// The HUD's button column at the top left (settings, shop, gift: 40..200 by 60..460 px of the
// 1080 x 1920 reference) and its top bar (level text and money, the top 240 px).
const ViewRect kHudButtons{0.0f, 200.0f / 1080.0f, 1.0f - 460.0f / 1920.0f, 1.0f, 0.0f};
const ViewRect kHudTopBar{0.0f, 1.0f, 1.0f - 240.0f / 1920.0f, 1.0f, 0.0f};

class FinishFramingTest : public kvtest::HazardTest {
 protected:
  engine::GameObject& PlaceFinish() { return Place("prefabs/finish/FinishArea.json", {0, 0, 40}); }
  static const engine::render::Camera& GameCamera() { return *engine::render::Camera::main(); }
  KelvorCore::Scripts::CameraManager& Cameras() const { return *context.gameManager()->GetCameraManager(); }

  // A world label's box as the game's font lays it out, outline included.
  ViewRect LabelRect(const engine::render::TextLabel& label) const {
    static const auto font = [] {
      const engine::render::RenderSettings settings;
      return engine::render::Font::Load(settings.fontPath, settings.fontIndex);
    }();
    const engine::Transform& at = label.transform();
    const float line = label.characterSize * at.lossyScale().y;
    const engine::Vector2 size = engine::render::detail::MeasureText(font.get(), label.text, line);
    const float outline = label.outlineWidth * at.lossyScale().x;
    const engine::render::Camera& camera = GameCamera();
    ViewRect rect;
    for (float dx : {-1.0f, 1.0f}) {
      for (float dy : {-1.0f, 1.0f}) {
        rect.Add(camera.WorldToViewportPoint(at.position() + camera.transform().right() * (dx * (0.5f * size.x + outline)) +
                                             engine::Vector3{0, dy * (0.5f * size.y + outline), 0}));
      }
    }
    return rect;
  }
  // The screen box of everything drawn under `object`.
  static ViewRect DrawnRect(const engine::GameObject& object) {
    ViewRect rect;
    for (engine::render::Renderer* piece : object.GetComponentsInChildren<engine::render::Renderer>()) {
      const engine::Bounds box = piece->bounds();
      for (int corner = 0; corner < 8; ++corner) {
        rect.Add(GameCamera().WorldToViewportPoint({corner & 1 ? box.max().x : box.min().x,
                                                    corner & 2 ? box.max().y : box.min().y,
                                                    corner & 4 ? box.max().z : box.min().z}));
      }
    }
    return rect;
  }
  static bool Closed(const WallBase& wall) {
    return engine::Quaternion::Angle(wall.pinRoot->localRotation(), engine::Quaternion::identity()) > 89.0f;
  }
};

// The box placing seen from high behind the runner's right: the row of boxes across the frame,
// the macarons flying off the pile to the left, the main tray's number never behind a macaron
// however tall the pile was and from whichever lane the runner came in (the bonus entrance
// centres it; the chase camera's lean and the pile's side follow it back).
class FinishBoxRowFramingTest : public FinishFramingTest, public ::testing::WithParamInterface<std::tuple<int, float>> {};

TEST_P(FinishBoxRowFramingTest, TheBoxRowAndTheMainTraysNumberStayInSightWhileThePileIsPacked) {
  const int macarons = std::get<0>(GetParam());
  const float lane = std::get<1>(GetParam());
  engine::GameObject& area = PlaceFinish();
  CarryMacarons(macarons);
  player()->UpgradeLevel(999);
  auto* placer = In<MacaronBoxPlacer>(area, "Placer");
  StartRun();
  const float entrance = area.transform().Find("BonusEntrance")->position().z;
  ASSERT_TRUE(StepUntil(
      [&] {
        // Held in its lane up to the bonus entrance, as a finger would.
        if (player()->transform().position().z < entrance - 1.0f) player()->transform().SetLocalPosition({lane, 0, 0});
        return placer->IsEntered();
      },
      10.0f));
  context.StepSeconds(0.5f);  // the blend into the box-row framing
  ASSERT_EQ(Cameras().CurrentCameraState(), State::BeforeBonus);
  EXPECT_TRUE(DrawnRect(placer->macaronBoxList[0]->gameObject()).OnScreen()) << "the first box";
  const engine::render::TextLabel& number = *Main()->ValueText();
  int looks = 0;
  while (holder().parent() != placer->moneyRoot.get() && looks < 200) {
    ++looks;
    const ViewRect shown = LabelRect(number);
    ASSERT_TRUE(shown.OnScreen()) << "the main tray's number: " << shown.Describe();
    const ViewRect runner = DrawnRect(player()->gameObject());
    ASSERT_TRUE(runner.OnScreen()) << "the runner at look " << looks << ": " << runner.Describe();
    std::vector<const engine::GameObject*> flying;
    for (const auto& ref : player()->CollectedMacaronsList) {
      if (const MacaronStack* m = ref.get()) flying.push_back(&m->gameObject());
    }
    for (const auto& box : placer->macaronBoxList) {
      for (const auto& slot : box->MacaronTransformList()) {
        for (size_t i = 0; i < slot->childCount(); ++i) flying.push_back(&slot->GetChild(i).gameObject());
      }
    }
    for (const engine::GameObject* macaron : flying) {
      const ViewRect drawn = DrawnRect(*macaron);
      ASSERT_FALSE(drawn.depth < shown.depth && drawn.Overlaps(shown))
          << "a macaron covers the number at look " << looks << ": " << drawn.Describe() << " over "
          << shown.Describe() << (macaron->GetComponent<MacaronStack>() ? " pile" : " flying");
    }
    context.Step(3);
  }
  EXPECT_GT(looks, 10);
}

INSTANTIATE_TEST_SUITE_P(Piles, FinishBoxRowFramingTest,
                         ::testing::Combine(::testing::Values(3, 10, 20), ::testing::Values(0.0f, -3.2f, 3.2f)));

// The ladder framing: the rank the runner has risen to stands in the frame beside it, clear of the
// HUD's buttons and top bar, through the rise up to the ladder's top, the block most likely to run
// under them.
TEST_F(FinishFramingTest, TheRankReachedStandsBesideTheRunnerClearOfTheHud) {
  engine::GameObject& area = PlaceFinish();
  auto* bonus = In<PlayerBonusTrigger>(area, "Bonus");
  CarryMacarons(3);
  StartRun();
  ASSERT_TRUE(StepUntil([&] { return bonus->IsRunning(); }, 12.0f));
  const std::vector<float> ranks = RankHelper::RankValues();
  ASSERT_FALSE(ranks.empty());
  const float top = *std::max_element(ranks.begin(), ranks.end());
  player()->SetCurrentScoreValue(115 + static_cast<int>(top));  // read after the routine's first second
  IRank* reached = RankHelper::GetRank(top);
  ASSERT_NE(reached, nullptr);
  context.StepSeconds(1.0f);
  // Through the rise and as it ends, with the runner still moving on along the platform.
  float rising = 0.0f;
  for (float at : {0.3f, 0.6f, 0.95f}) {
    SCOPED_TRACE(at);
    context.StepSeconds(at - rising);
    rising = at;
    ASSERT_TRUE(bonus->IsRunning());
    ASSERT_EQ(Cameras().CurrentCameraState(), State::Special3);
    // The block just lit as the runner passed it: the rank it has risen to so far.
    IRank* passed = at < 0.9f ? player()->CurrentRank() : reached;
    ASSERT_NE(passed, nullptr);
    const ViewRect block = DrawnRect(passed->GetTransform().gameObject());
    EXPECT_TRUE(block.OnScreen()) << block.Describe();
    EXPECT_FALSE(block.Overlaps(kHudButtons)) << block.Describe();
    EXPECT_FALSE(block.Overlaps(kHudTopBar)) << block.Describe();
    const ViewRect runner = DrawnRect(player()->gameObject());
    EXPECT_TRUE(runner.OnScreen()) << runner.Describe();
    EXPECT_FALSE(runner.Overlaps(block)) << "beside the block, not in front of it";
    const ViewRect number = LabelRect(*Main()->ValueText());
    EXPECT_TRUE(number.OnScreen()) << "the main tray's number: " << number.Describe();
  }
}

// The rush: the camera chases from behind the main tray, no closed wall stands between them, the
// next wall's number reads ahead of the tray's own, on screen, clear of it and sized to its wall;
// for a small main tray and for one grown big enough to break every wall.
class FinishRushFramingTest : public FinishFramingTest, public ::testing::WithParamInterface<int> {};

TEST_P(FinishRushFramingTest, TheRushIsChasedFromBehindTheMainTrayWithTheNextWallsNumberAhead) {
  const int value = GetParam();
  engine::GameObject& area = PlaceFinish();
  auto* bonus = In<PlayerBonusTrigger>(area, "Bonus");
  std::vector<WallBase*> walls = area.GetComponentsInChildren<WallBase>();
  ASSERT_GE(walls.size(), 20u);
  for (const WallBase* wall : walls) {
    EXPECT_LT(wall->countTextField->transform().position().z, wall->transform().position().z)
        << wall->gameObject().name() << ": its number stands in front of its glass";
  }
  CarryMacarons(3);
  player()->UpgradeLevel(value);
  StartRun();
  ASSERT_TRUE(StepUntil([&] { return bonus->IsRunning(); }, 12.0f));
  ASSERT_TRUE(StepUntil([&] { return !bonus->IsRunning(); }, 5.0f));
  EXPECT_EQ(Cameras().CurrentCameraState(), State::Finish) << "the finish line had started the rush already";
  context.StepSeconds(0.6f);  // the blend from the ladder

  int looks = 0;
  int beaten = 0;
  while (Main() != nullptr && looks < 300) {
    const engine::Vector3 camera = GameCamera().transform().position();
    const engine::Vector3 tray = Main()->transform().position();
    ASSERT_LT(camera.z, tray.z - 2.0f) << "behind the main tray at look " << looks;
    const WallBase* next = nullptr;
    beaten = 0;
    for (const WallBase* wall : walls) {
      const float z = wall->transform().position().z;
      if (!Closed(*wall)) {
        ++beaten;
        continue;
      }
      ASSERT_FALSE(z > camera.z && z < tray.z - 0.5f)
          << wall->gameObject().name() << " stands between the camera and the main tray at look " << looks;
      if (z > tray.z && (next == nullptr || z < next->transform().position().z)) next = wall;
    }
    if (next == nullptr) break;
    const ViewRect own = LabelRect(*Main()->ValueText());
    const ViewRect ahead = LabelRect(*next->countTextField);
    ASSERT_TRUE(own.OnScreen()) << "the main tray's number at look " << looks << ": " << own.Describe();
    ASSERT_TRUE(ahead.OnScreen()) << next->gameObject().name() << "'s number at look " << looks << ": "
                                  << ahead.Describe();
    // Until the tray reaches it (its number then runs into the wall's).
    if (next->transform().position().z > tray.z + 2.0f) {
      ASSERT_LT(own.depth, ahead.depth) << "the main tray's number is in front at look " << looks;
      ASSERT_FALSE(own.Overlaps(ahead)) << "the numbers cross at look " << looks << ": " << own.Describe() << " and "
                                        << ahead.Describe();
    }
    const float height = ahead.top - ahead.bottom;
    ASSERT_GT(height, 0.04f) << next->gameObject().name() << " reads from the chase camera";
    ASSERT_LT(height, 0.2f) << next->gameObject().name() << " is sized to its wall, not to the screen";
    ++looks;
    context.Step(2);
  }
  EXPECT_GT(looks, 20);
  int weaker = 0;
  for (const WallBase* wall : walls) weaker += wall->value < value && !wall->instantWall ? 1 : 0;
  EXPECT_GE(beaten, weaker) << "every weaker wall was beaten on the way";
}

// 40 beats the walls of 5 to 35 and is stopped by the 40; 2000 breaks all twenty.
INSTANTIATE_TEST_SUITE_P(MainTrays, FinishRushFramingTest, ::testing::Values(40, 2000));

}  // namespace
