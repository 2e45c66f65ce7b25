/*
 * Checks which UI elements a screen point or a finger hits, and in which order. The scene comes
 * from the shared fixture: boxes are placed by their offset from the middle of a 1080 x 1920
 * screen, so a zero offset is the point (540, 960). Points are queried directly, while fingers go
 * through injected touches and an engine tick.
 */
#include <gtest/gtest.h>

#include <string>

#include "UITestScene.h"
#include "engine/input/InjectedInput.h"
#include "engine/input/InputService.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIHitTest.h"

using engine::Vector2;
using engine::ui::UIHitTest;

namespace {

class UIHitTestTest : public kvtest::UITestScene {
 protected:
  // Reduces the hits to object names and keeps their order, so one comparison checks both what was
  // hit and what lies on top.
  std::vector<std::string> NamesAt(Vector2 p) {
    std::vector<std::string> names;
    for (const auto& hit : UIHitTest::RaycastAll(p)) names.push_back(hit.gameObject->name());
    return names;
  }
};

TEST_F(UIHitTestTest, AllElementsUnderThePointTopmostFirst) {
  auto& panel = Box("Panel", canvasObject, {0, 0}, {800, 800});
  auto& button = Box("Button", panel.gameObject(), {0, 0}, {300, 100});
  auto& label = Element("Label", button.gameObject(), {0.5f, 0.5f}, {0, 0}, {300, 100})
                    .AddComponent<engine::ui::Text>();
  label.text = "下一关";
  auto& decoration = Box("Decoration", panel.gameObject(), {0, 0}, {50, 50});
  decoration.raycastTarget = false;
  Box("Elsewhere", canvasObject, {400, 800}, {50, 50});
  auto& overlay = engine::GameObject::Create("Overlay");
  overlay.AddComponent<engine::ui::Canvas>().sortingOrder = 5;
  auto& fader = Box("Fader", overlay, {0, 0}, {1080, 1920});

  const Vector2 centre{540, 960};
  EXPECT_EQ(NamesAt(centre), (std::vector<std::string>{"Fader", "Label", "Button", "Panel"}));
  // A transparent fader that lets touches through.
  auto& group = fader.gameObject().AddComponent<engine::ui::CanvasGroup>();
  group.blocksRaycasts = false;
  EXPECT_EQ(NamesAt(centre), (std::vector<std::string>{"Label", "Button", "Panel"}));
  // 200 right of the centre is past the button's half width of 150 but within the panel's 400.
  EXPECT_EQ(NamesAt({540 + 200, 960}), (std::vector<std::string>{"Panel"}));
  EXPECT_TRUE(NamesAt({10, 10}).empty());
  // Alpha does not matter; inactive objects and disabled graphics are not hit.
  canvas.gameObject().AddComponent<engine::ui::CanvasGroup>().alpha = 0;
  // Label is a child of Button and is disabled as well, so only Panel is left.
  button.gameObject().SetActive(false);
  label.SetEnabled(false);
  EXPECT_EQ(NamesAt(centre), (std::vector<std::string>{"Panel"}));
  EXPECT_TRUE(UIHitTest::IsPointerOverUI(centre));
  EXPECT_FALSE(UIHitTest::IsPointerOverUI(Vector2{10, 10}));

  // One list reused across queries holds only the last result.
  std::vector<engine::ui::UIHit> hits;
  // The first query fills the list and the second hits nothing, so leftovers would show.
  UIHitTest::RaycastAll(centre, hits);
  UIHitTest::RaycastAll({10, 10}, hits);
  EXPECT_TRUE(hits.empty());
}

TEST_F(UIHitTestTest, TurnedElementsAreHitOnTheirTurnedShape) {
  auto& bar = Box("Bar", canvasObject, {0, 0}, {400, 40});
  bar.transform().SetLocalRotation(engine::Quaternion::Euler(0, 0, 45));
  // Along the turned bar this point is about 141 from the centre, under the half length of 200.
  // The next one is 141 across it, far beyond the half thickness of 20.
  EXPECT_TRUE(UIHitTest::IsPointerOverUI(Vector2{540 + 100, 960 + 100}));
  EXPECT_FALSE(UIHitTest::IsPointerOverUI(Vector2{540 + 100, 960 - 100}));  // inside the bounding box
}

TEST_F(UIHitTestTest, FingerOverUIUsesItsTouchThisFrame) {
  // The centre is 540 - 440 = 100 and 960 + 860 = 1820, exactly where finger 0 lands.
  Box("Settings", canvasObject, {-440, 860}, {120, 120});
  auto& input = engine.GetOrAddService<engine::InputService>();
  input.injection().InjectTouch(0, engine::TouchPhase::Began, {100, 1820});
  input.injection().InjectTouch(1, engine::TouchPhase::Began, {540, 500});
  // The tick brings the injected touches into the frame that the finger queries look at.
  engine.Tick(0.02f);
  EXPECT_TRUE(UIHitTest::IsPointerOverUI(0));
  EXPECT_FALSE(UIHitTest::IsPointerOverUI(1));
  EXPECT_FALSE(UIHitTest::IsPointerOverUI(2));  // no such finger
}

}  // namespace
