#include <gtest/gtest.h>

#include "UITestScene.h"
#include "engine/math/Quaternion.h"

using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using kvtest::RectNear;

namespace {

class RectTransformTest : public kvtest::UITestScene {};

TEST_F(RectTransformTest, ScreenRectsFollowAnchorsAndTheCanvasScale) {
  struct Case {
    const char* name;
    Vector2 screen;
    float match;
    float scale;
    Rect topBar;   // anchored top centre, pivot top, 120 below the top, 400 x 100
    Rect margin;   // stretched with a 20 unit margin
    Rect corner;   // anchored bottom right, pivot bottom right, 200 x 50
  };
  const Case cases[] = {
      {"reference screen", {1080, 1920}, 0, 1, {340, 1700, 400, 100}, {20, 20, 1040, 1880}, {880, 0, 200, 50}},
      {"half size by width", {540, 960}, 0, 0.5f, {170, 850, 200, 50}, {10, 10, 520, 940}, {440, 0, 100, 25}},
      // A taller phone scaled by width: the same width, more canvas units of height.
      {"tall by width", {1080, 2340}, 0, 1, {340, 2120, 400, 100}, {20, 20, 1040, 2300}, {880, 0, 200, 50}},
      // Scaled by height: 2340 / 1920 pixels per unit, the canvas is narrower in units.
      {"tall by height", {1080, 2340}, 1, 1.21875f,
       {540 - 243.75f, 2340 - 146.25f - 121.875f, 487.5f, 121.875f},
       {24.375f, 24.375f, 1080 - 48.75f, 2340 - 48.75f},
       {1080 - 243.75f, 0, 243.75f, 60.9375f}},
      // Half way in log space between 1 (width) and 1.21875 (height).
      {"tall blended", {1080, 2340}, 0.5f, 1.1039701f,
       {540 - 220.794f, 2340 - 132.476f - 110.397f, 441.588f, 110.397f},
       {22.0794f, 22.0794f, 1080 - 44.1588f, 2340 - 44.1588f},
       {1080 - 220.794f, 0, 220.794f, 55.1985f}},
  };
  auto& topBar = Element("TopBar", canvasObject, {0.5f, 1}, {0, -120}, {400, 100}, {0.5f, 1});
  auto& margin = Element("Margin", canvasObject, {0, 0}, {0, 0}, {-40, -40});
  Rt(margin).anchorMax = {1, 1};
  auto& corner = Element("Corner", canvasObject, {1, 0}, {0, 0}, {200, 50}, {1, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.SetScreenSize(c.screen);
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-5f);
    EXPECT_TRUE(RectNear(Rt(topBar).screenRect(), c.topBar, 2e-3f));
    EXPECT_TRUE(RectNear(Rt(margin).screenRect(), c.margin, 2e-3f));
    EXPECT_TRUE(RectNear(Rt(corner).screenRect(), c.corner, 2e-3f));
  }
}

TEST_F(RectTransformTest, ChildrenLayOutInTheirParentsRect) {
  auto& panel = Element("Panel", canvasObject, {0.5f, 0.5f}, {100, 0}, {600, 400});
  auto& child = Element("Child", panel, {0, 1}, {10, -10}, {50, 50}, {0, 1});  // top-left corner
  auto& fill = engine::GameObject::Create("Fill", &panel.transform());        // no RectTransform
  const Rect expectedChild{540 + 100 - 300 + 10, 960 + 200 - 10 - 50, 50, 50};
  EXPECT_TRUE(RectNear(Rt(child).screenRect(), expectedChild));
  EXPECT_TRUE(RectNear(Rt(child).rect(), Rect(0, -50, 50, 50)));  // pivot at its top left
  auto& fillChild = Element("InFill", fill, {0, 0}, {0, 0}, {10, 10}, {0, 0});
  EXPECT_TRUE(RectNear(Rt(fillChild).screenRect(), Rect(340, 760, 10, 10)));
}

TEST_F(RectTransformTest, TransformMovesTurnsAndScalesAboutThePivot) {
  auto& needle = Element("Needle", canvasObject, {0.5f, 0.5f}, {0, 0}, {20, 200}, {0.5f, 0});
  auto& rt = Rt(needle);
  needle.transform().SetLocalPosition(Vector3(100, 50, 0));
  EXPECT_TRUE(RectNear(rt.screenRect(), Rect(630, 1010, 20, 200)));
  EXPECT_TRUE(Vector2::Approximately(rt.screenPivot(), {640, 1010}, 1e-3f));

  // A quarter turn counter-clockwise about the pivot at the needle's foot: it points left.
  needle.transform().SetLocalRotation(engine::Quaternion::Euler(0, 0, 90));
  EXPECT_TRUE(RectNear(rt.screenRect(), Rect(440, 1000, 200, 20), 1e-2f));
  const auto corners = rt.GetScreenCorners();
  EXPECT_TRUE(Vector2::Approximately(corners[0], {640, 1000}, 1e-2f));  // bottom left went right-down
  EXPECT_TRUE(rt.ContainsScreenPoint({500, 1010}));
  EXPECT_FALSE(rt.ContainsScreenPoint({635, 1100}));  // inside the unturned rect, not the turned one

  needle.transform().SetLocalRotation(engine::Quaternion::identity());
  needle.transform().SetLocalScale(Vector3(2, 0.5f, 1));
  EXPECT_TRUE(RectNear(rt.screenRect(), Rect(620, 1010, 40, 100)));

  // Screen and local points convert both ways, scale included.
  const auto local = rt.ScreenToLocalPoint({650, 1060});
  ASSERT_TRUE(local.has_value());
  EXPECT_TRUE(Vector2::Approximately(*local, {5, 100}, 1e-3f));
  EXPECT_TRUE(Vector2::Approximately(rt.LocalToScreenPoint(*local), {650, 1060}, 1e-3f));
  needle.transform().SetLocalScale(Vector3(0, 1, 1));
  EXPECT_FALSE(rt.ScreenToLocalPoint({650, 1060}).has_value());
  EXPECT_FALSE(rt.ContainsScreenPoint({640, 1060}));
}

TEST_F(RectTransformTest, ElementOutsideACanvasHasNoGeometry) {
  auto& loose = engine::GameObject::Create("Loose");
  auto& rt = loose.AddComponent<engine::ui::RectTransform>();
  EXPECT_EQ(rt.rootCanvas(), nullptr);
  EXPECT_EQ(rt.screenRect(), Rect());
  EXPECT_FALSE(rt.ScreenToLocalPoint({1, 1}).has_value());
  EXPECT_FALSE(rt.ContainsScreenPoint({0, 0}));
}

}  // namespace
