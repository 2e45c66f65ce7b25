/*
 * Builds small UI trees, draws them into a canvas that records its calls, and checks the quads and
 * texts it received. Drawn redraws everything and returns a short list for checks of order; the
 * calls stay in target for checks of single values. Elements that draw nothing leave no call, so
 * an index into target counts drawn elements, not created ones. Layout is given in units of a 1080
 * x 1920 reference, while recorded rects are in target pixels with y going up from the bottom.
 */
#include <gtest/gtest.h>

#include <string>

#include "UITestScene.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrawCanvas.h"
#include "engine/ui/Text.h"

using engine::Color;
using engine::Rect;
using engine::Vector2;
using engine::render::FillMethod;
using engine::render::HorizontalAlign;
using engine::render::VerticalAlign;
using engine::ui::CanvasGroup;
using engine::ui::Image;
using engine::ui::Text;
using kvtest::RecordingCanvas;
using kvtest::RectNear;

namespace {

class DrawCanvasTest : public kvtest::UITestScene {
 protected:
  RecordingCanvas target;
  // The red channel of each quad and the text of each label, in draw order.
  std::vector<std::string> Drawn() {
    // Without this the list would also hold the calls of earlier drawings, and indexes would point
    // at old ones.
    target.calls.clear();
    engine::ui::DrawAllCanvases(target);
    std::vector<std::string> out;
    for (const auto& call : target.calls) {
      if (const auto* q = std::get_if<engine::render::Quad2D>(&call)) {
        // Adding 0.5 rounds to the nearest whole number; a plain cast could turn 0.7 into 69
        // through float error.
        out.push_back("quad " + std::to_string(static_cast<int>(q->color.r * 100 + 0.5f)));
      } else {
        out.push_back("text " + std::string(std::get<engine::render::Text2D>(call).text));
      }
    }
    return out;
  }
  // The red channel serves as a box's label: Red(0.2f) shows up as "quad 20".
  static Color Red(float r) { return Color(r, 0, 0, 1); }
};

TEST_F(DrawCanvasTest, HierarchyOrderSkipsInactiveAndDisabledButNotTheirSiblingsOrChildren) {
  auto& back = Box("Back", canvasObject, {0, 0}, {1080, 1920}, Red(0.1f));
  auto& panel = Box("Panel", canvasObject, {0, 0}, {800, 600}, Red(0.2f));
  auto& label = Element("Label", panel.gameObject(), {0.5f, 0.5f}, {0, 0}, {400, 80}).AddComponent<Text>();
  label.text = "Level 1";
  auto& hidden = Box("Hidden", panel.gameObject(), {0, 0}, {10, 10}, Red(0.3f));
  Box("UnderHidden", hidden.gameObject(), {0, 0}, {10, 10}, Red(0.4f));
  auto& disabled = Box("Disabled", panel.gameObject(), {0, 0}, {10, 10}, Red(0.5f));
  Box("UnderDisabled", disabled.gameObject(), {0, 0}, {10, 10}, Red(0.6f));
  Box("Front", canvasObject, {0, 0}, {10, 10}, Red(0.7f));
  // An inactive object takes its whole subtree with it, so neither 30 nor 40 is drawn.
  hidden.gameObject().SetActive(false);
  // Disabling the component hides this image alone; its child still draws as 60.
  disabled.SetEnabled(false);
  (void)back;
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"quad 10", "quad 20", "text Level 1", "quad 60", "quad 70"}));

  // Moving a sibling changes the order; a canvas with a higher sorting order draws on top.
  panel.transform().SetAsLastSibling();
  auto& overlay = engine::GameObject::Create("Overlay");
  overlay.AddComponent<engine::ui::Canvas>().sortingOrder = 1;
  Box("Fader", overlay, {0, 0}, {10, 10}, Red(0.9f));
  // Lifts the first canvas above the overlay's order of 1, so the overlay's box is drawn first,
  // beneath everything else.
  canvas.sortingOrder = 2;
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"quad 90", "quad 10", "quad 70", "quad 20", "text Level 1",
                                               "quad 60"}));
  canvas.SetEnabled(false);
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"quad 90"}));
}

TEST_F(DrawCanvasTest, CanvasGroupAlphaMultipliesThroughChildren) {
  auto& panelImage = Box("Panel", canvasObject, {0, 0}, {800, 600}, Color(1, 1, 1, 0.92f));
  auto& group = panelImage.gameObject().AddComponent<CanvasGroup>();
  group.alpha = 0.5f;
  auto& child = Box("Child", panelImage.gameObject(), {0, 0}, {10, 10}, Color(1, 1, 1, 0.5f));
  auto& inner = child.gameObject().AddComponent<CanvasGroup>();
  inner.alpha = 0.5f;
  auto& label = Element("Label", child.gameObject(), {0.5f, 0.5f}, {0, 0}, {100, 40}).AddComponent<Text>();
  label.text = "x";
  label.outlineWidth = 2;
  label.outlineColor = Color(0, 0, 0, 0.8f);
  auto& free = Box("Free", child.gameObject(), {0, 0}, {10, 10});
  auto& ignoring = free.gameObject().AddComponent<CanvasGroup>();
  // Starts again from its own alpha, so the box gets 0.9 and not 0.9 * 0.25.
  ignoring.ignoreParentGroups = true;
  ignoring.alpha = 0.9f;

  Drawn();
  ASSERT_EQ(target.calls.size(), 4u);
  EXPECT_FLOAT_EQ(target.quad(0).color.a, 0.92f * 0.5f);
  EXPECT_FLOAT_EQ(target.quad(1).color.a, 0.5f * 0.25f);
  EXPECT_FLOAT_EQ(target.text(2).color.a, 0.25f);
  // The outline has its own alpha, and the group must fade it along with the text: 0.8 * 0.25 =
  // 0.2.
  EXPECT_FLOAT_EQ(target.text(2).outlineColor.a, 0.8f * 0.25f);
  EXPECT_FLOAT_EQ(target.quad(3).color.a, 0.9f);

  // A disabled group no longer applies; a fully transparent group draws nothing below it.
  inner.SetEnabled(false);
  Drawn();
  EXPECT_FLOAT_EQ(target.quad(1).color.a, 0.25f);
  // A box that ignores parent groups still shows below a transparent one, so drawing cannot simply
  // skip the whole subtree when alpha reaches 0.
  group.alpha = 0;
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"quad 100"}));  // only the group-ignoring box
}

TEST_F(DrawCanvasTest, ImageQuadCarriesRectFillCornersAndTexture) {
  // Turns a sprite name into a texture number, with 0 for names it does not know.
  ui.SetSpriteResolver([](std::string_view name) { return name == "coin" ? 7u : 0u; });
  target = RecordingCanvas({540, 960});  // half the reference: everything at scale 0.5
  auto& wheel = Box("Wheel", canvasObject, {100, -200}, {400, 400}, Color(0.2f, 0.4f, 0.6f, 1));
  wheel.type = Image::Type::Filled;
  wheel.fillMethod = Image::FillMethod::Radial360;
  // Out of range on purpose: the recorded quad must carry 1.
  wheel.fillAmount = 1.5f;
  wheel.fillOrigin = 2;
  wheel.fillClockwise = false;
  wheel.cornerRadius = 32;
  wheel.sprite = "coin";
  auto& bar = Box("Bar", canvasObject, {0, 0}, {200, 20});
  bar.type = Image::Type::Filled;
  bar.fillMethod = Image::FillMethod::Horizontal;
  bar.fillAmount = 0.25f;
  bar.fillOrigin = 1;
  bar.texture = 3;
  bar.sprite = "coin";  // a texture given directly wins
  auto& empty = Box("Empty", canvasObject, {0, 0}, {10, 10});
  empty.type = Image::Type::Filled;
  // A filled image with nothing filled makes no call, which is why two calls are expected from
  // three boxes.
  empty.fillAmount = 0;

  Drawn();
  ASSERT_EQ(target.calls.size(), 2u);
  const auto& q = target.quad(0);
  // At scale 0.5 the centre is 50 right of and 100 below the middle (270, 480), and the size is
  // 200, so the rect starts at (220, 280).
  EXPECT_TRUE(RectNear(q.rect, Rect(270 + 50 - 100, 480 - 100 - 100, 200, 200)));
  EXPECT_EQ(q.fill, FillMethod::Radial360);
  EXPECT_FLOAT_EQ(q.fillAmount, 1.0f);
  EXPECT_EQ(q.fillOrigin, 2);
  EXPECT_FALSE(q.fillClockwise);
  EXPECT_FLOAT_EQ(q.cornerRadius, 16);
  EXPECT_EQ(q.texture, 7u);
  EXPECT_EQ(q.color, Color(0.2f, 0.4f, 0.6f, 1));
  const auto& b = target.quad(1);
  EXPECT_EQ(b.fill, FillMethod::Horizontal);
  EXPECT_FLOAT_EQ(b.fillAmount, 0.25f);
  EXPECT_EQ(b.fillOrigin, 1);
  EXPECT_EQ(b.texture, 3u);

  // Simple images have no fill whatever their fill fields say.
  wheel.type = Image::Type::Simple;
  Drawn();
  EXPECT_EQ(target.quad(0).fill, FillMethod::None);
  // The field still holds 1.5 here; a simple image reports a full 1 regardless.
  EXPECT_FLOAT_EQ(target.quad(0).fillAmount, 1.0f);
}

TEST_F(DrawCanvasTest, TurnedAndMirroredElementsKeepCentreAndSize) {
  auto& needle = Box("Needle", canvasObject, {0, 0}, {20, 200});
  // The pivot at the bottom edge puts the needle's foot at the canvas centre (540, 960), with the
  // box reaching up to y 1160.
  Rt(needle.gameObject()).pivot = {0.5f, 0};
  needle.transform().SetLocalRotation(engine::Quaternion::Euler(0, 0, -12));
  Drawn();
  // The quad's rect is the unturned box around the turned centre, with the angle passed
  // separately; that is why width and height stay 20 and 200.
  const auto& q = target.quad(0);
  EXPECT_NEAR(q.rotationDegrees, -12, 1e-3f);
  EXPECT_NEAR(q.rect.width, 20, 1e-3f);
  EXPECT_NEAR(q.rect.height, 200, 1e-3f);
  // The centre swings about the foot of the needle.
  const float r = 12 * engine::Mathf::Deg2Rad;
  // Turning by -12 degrees leans the needle to the right: its centre, 100 above the foot, moves to
  // about (560.8, 1057.8).
  EXPECT_NEAR(q.rect.center().x, 540 + 100 * std::sin(r), 1e-3f);
  EXPECT_NEAR(q.rect.center().y, 960 + 100 * std::cos(r), 1e-3f);
  EXPECT_EQ(q.uv, Rect(0, 0, 1, 1));

  needle.transform().SetLocalRotation(engine::Quaternion::identity());
  needle.transform().SetLocalScale(engine::Vector3(-1, 1, 1));
  Drawn();
  // A mirror in x is drawn as a half turn plus a vertical flip of the texture, hence the uv rect
  // with height -1. The angle's sign is ignored because 180 and -180 are the same turn.
  EXPECT_NEAR(std::fabs(target.quad(0).rotationDegrees), 180, 1e-3f);
  EXPECT_EQ(target.quad(0).uv, Rect(0, 1, 1, -1));
  EXPECT_TRUE(RectNear(target.quad(0).rect, Rect(530, 960, 20, 200)));
}

TEST_F(DrawCanvasTest, TextAlignsInsideItsElementRect) {
  struct Case {
    engine::ui::TextAnchor anchor;
    HorizontalAlign h;
    VerticalAlign v;
  };
  using engine::ui::TextAnchor;
  // Covers all nine anchors. The box and sizes must stay the same for each; the anchor changes
  // nothing but the two alignment fields.
  const Case cases[] = {
      {TextAnchor::UpperLeft, HorizontalAlign::Left, VerticalAlign::Top},
      {TextAnchor::UpperCenter, HorizontalAlign::Center, VerticalAlign::Top},
      {TextAnchor::UpperRight, HorizontalAlign::Right, VerticalAlign::Top},
      {TextAnchor::MiddleLeft, HorizontalAlign::Left, VerticalAlign::Middle},
      {TextAnchor::MiddleCenter, HorizontalAlign::Center, VerticalAlign::Middle},
      {TextAnchor::MiddleRight, HorizontalAlign::Right, VerticalAlign::Middle},
      {TextAnchor::LowerLeft, HorizontalAlign::Left, VerticalAlign::Bottom},
      {TextAnchor::LowerCenter, HorizontalAlign::Center, VerticalAlign::Bottom},
      {TextAnchor::LowerRight, HorizontalAlign::Right, VerticalAlign::Bottom},
  };
  target = RecordingCanvas({540, 960});
  // The level label of the top bar: centre top, 120 units down.
  auto& label = Element("Level", canvasObject, {0.5f, 1}, {0, -120}, {600, 100}, {0.5f, 1}).AddComponent<Text>();
  label.text = "关卡 3";
  label.fontSize = 64;
  label.outlineWidth = 4;
  label.color = Color::white();
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    label.alignment = c.anchor;
    Drawn();
    ASSERT_EQ(target.calls.size(), 1u);
    const auto& t = target.text(0);
    EXPECT_EQ(t.text, "关卡 3");
    // Half of 600 x 100 is 300 x 50, centred on x 270, so it starts at 120. The top lies 60 below
    // 960 and the bottom another 50 down, at 850.
    EXPECT_TRUE(RectNear(t.box, Rect(120, 960 - 60 - 50, 300, 50)));
    // Font size and outline width scale with the canvas too: 64 becomes 32 and 4 becomes 2.
    EXPECT_FLOAT_EQ(t.pixelSize, 32);
    EXPECT_FLOAT_EQ(t.outlineWidth, 2);
    EXPECT_EQ(t.horizontal, c.h);
    EXPECT_EQ(t.vertical, c.v);
  }
  // An element with empty text makes no call at all.
  label.text.clear();
  EXPECT_TRUE(Drawn().empty());
}

TEST_F(DrawCanvasTest, ButtonTintsItsImageForEachState) {
  auto& image = Box("Claim", canvasObject, {0, 0}, {300, 120}, Color(0.0235f, 0.839f, 0.627f, 1));
  auto& button = image.gameObject().AddComponent<engine::ui::Button>();
  Drawn();
  EXPECT_EQ(target.quad(0).color, image.color);
  button.interactable = false;
  Drawn();
  // The tint multiplies the image's colour when drawn; image.color itself is left as it was, which
  // the later checks rely on.
  EXPECT_TRUE(Color::Approximately(target.quad(0).color, image.color * button.disabledColor));
  button.interactable = true;
  auto& group = canvasObject.AddComponent<CanvasGroup>();
  // Blocking the group gives the same disabled look, although the button's own interactable flag
  // is true.
  group.interactable = false;
  Drawn();
  EXPECT_TRUE(Color::Approximately(target.quad(0).color, image.color * button.disabledColor));
  EXPECT_FALSE(button.IsInteractable());
  group.interactable = true;
  // The group is interactable again by now, so the plain colour comes from the disabled component
  // alone.
  button.SetEnabled(false);  // a disabled button leaves its image untinted
  Drawn();
  EXPECT_EQ(target.quad(0).color, image.color);
}

}  // namespace
