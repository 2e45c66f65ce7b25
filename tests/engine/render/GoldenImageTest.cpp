// Small scenes drawn on the EGL backend and compared with reviewed images in golden/.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TextLabel.h"

using engine::Color;
using engine::Vector3;
using engine::render::MeshShape;
using engine::render::PrimitiveType;
using kvtest::Hex;

namespace {

// The overlay rectangles in UiPanelWithRadialFill are laid out in pixels for this size: the panel
// runs from 10 to 170 of 180 across and from 60 to 260 of 320 along the other axis. A change here
// moves the contents of every golden image.
constexpr int kWidth = 180;
constexpr int kHeight = 320;

// Fixture that starts an offscreen renderer before each test and supplies the common ground. A
// test places its camera and objects, then calls Frame() to draw the scene and compares the result
// with a named golden image.
class GoldenImage : public kvtest::OffscreenTest {
 protected:
  void SetUp() override { StartRenderer(kWidth, kHeight); }

  // The centre is shifted so that the near end stays at z = -4 for any length: 30 gives a centre
  // of 11 and a span from -4 to 26. Each rail is 0.3 wide and centred at 4.15, so its inner face
  // meets the plane's edge at 4, and its underside lies at y = 0.
  void Track(float length = 30.0f) {
    AddMesh("Track", MeshShape::Of(PrimitiveType::Plane, {8, 1, length}), Hex("F4E9DC"), {0, 0, length * 0.5f - 4});
    AddMesh("Rail L", MeshShape::Box({0.3f, 0.3f, length}), Hex("D9C4AE"), {-4.15f, 0.15f, length * 0.5f - 4});
    AddMesh("Rail R", MeshShape::Box({0.3f, 0.3f, length}), Hex("D9C4AE"), {4.15f, 0.15f, length * 0.5f - 4});
  }
};

TEST_F(GoldenImage, LitPrimitivesOnTheTrack) {
  AddCamera({0, 7, -8}, {0, 0, 4});
  Track();
  const struct {
    PrimitiveType type;
    const char* color;
    Vector3 position;
  } shapes[] = {
      {PrimitiveType::Box, "EF476F", {-2.4f, 0.5f, 0}},       {PrimitiveType::RoundedBox, "FFD166", {-0.8f, 0.5f, 0}},
      {PrimitiveType::Cylinder, "06D6A0", {0.8f, 0.5f, 0}},   {PrimitiveType::Sphere, "4CC9F0", {2.4f, 0.5f, 0}},
      {PrimitiveType::Capsule, "B5179E", {-2.4f, 0.75f, 3}},  {PrimitiveType::Cone, "FF9F43", {-0.8f, 0.5f, 3}},
      {PrimitiveType::Torus, "7BD389", {0.8f, 0.25f, 3}},     {PrimitiveType::Box, "9B8AC4", {2.4f, 0.5f, 3}},
  };
  for (const auto& s : shapes) {
    MeshShape shape = MeshShape::Of(s.type);
    if (s.type == PrimitiveType::RoundedBox) shape.radius = 0.25f;
    // With a height of 1.5, the capsule's centre at y = 0.75 puts its lower end on the track.
    if (s.type == PrimitiveType::Capsule) shape.size = {0.8f, 1.5f, 0.8f};
    if (s.type == PrimitiveType::Torus) shape.radius = 0.2f;
    // The torus is tipped about x, while the others turn 30 degrees about y so that flat-sided
    // shapes show two lit sides.
    const Vector3 euler = s.type == PrimitiveType::Torus ? Vector3{-60, 0, 0} : Vector3{0, 30, 0};
    AddMesh("Shape", shape, Hex(s.color), s.position, euler);
  }
  EXPECT_TRUE(kvtest::MatchesGolden(Frame(), "lit_primitives"));
  // Ten renderers of six distinct meshes (the track plane, two rails share one box, ...).
  EXPECT_LE(render->lastFrameStats().drawCalls, 10);
}

TEST_F(GoldenImage, MaterialChangesShowInTheNextFrame) {
  AddCamera({0, 5, -6}, {0, 0, 1.5f});
  Track();
  const MeshShape tray = MeshShape::RoundedBox({1.4f, 0.3f, 1.0f}, 0.08f);
  auto& a = AddMesh("Tray A", tray, Hex("7BD389"), {-1.6f, 0.15f, 0});
  auto& b = AddMesh("Tray B", tray, Hex("7BD389"), {0, 0.15f, 0});
  auto& c = AddMesh("Column", MeshShape::Box({1.0f, 2.0f, 1.0f}), Hex("FF7F11"), {1.6f, 1.0f, 0});
  // This frame has to be drawn before the edits below. It makes the renderer use the old values
  // once, so the second frame shows whether a change to a material already drawn still gets
  // through.
  const engine::render::Image before = Frame();

  // Both trays start with the same mesh and colour, and each then gets a different change, so an
  // edit that leaked from one to the other would show in the image.
  a.material().SetColor("_BaseColor", Hex("EF476F"));
  b.material().SetColor("_EmissionColor", Color(0.35f, 0.25f, 0.0f));
  c.material().SetFloat("_fillAmount", 0.4f);
  const engine::render::Image after = Frame();
  EXPECT_TRUE(kvtest::MatchesGolden(after, "material_change"));
  // Guards against a golden image that matches while the edits had no effect at all.
  EXPECT_NE(before.rgba, after.rgba);
}

TEST_F(GoldenImage, WorldTextWithChineseGlyphs) {
  AddCamera({0, 4, -7}, {0, 1, 2});
  Track();
  AddMesh("Tray", MeshShape::RoundedBox({1.4f, 0.3f, 1.0f}, 0.08f), Hex("FFD166"), {0, 0.15f, 0});
  const struct {
    const char* text;
    Vector3 position;
    float size;
    float outline;
    bool face;
  } labels[] = {
      {"加载中...", {0, 2.8f, 2}, 0.8f, 0.0f, true},
      {"等级 3", {0, 1.8f, 2}, 0.8f, 0.06f, true},
      {"150$", {0, 0.6f, 0}, 0.6f, 0.05f, false},
  };
  for (const auto& l : labels) {
    engine::GameObject& go = engine::GameObject::Create("Label");
    go.transform().SetPosition(l.position);
    // Labels that do not face the camera keep their own rotation, so this one gets a fixed tilt of
    // 35 degrees.
    if (!l.face) go.transform().SetEulerAngles({35, 0, 0});
    auto& label = go.AddComponent<engine::render::TextLabel>(l.text);
    label.characterSize = l.size;
    label.color = l.outline > 0 ? Color::white() : Hex("1D3557");
    label.outlineWidth = l.outline;
    label.outlineColor = Hex("1D3557");
    label.faceCamera = l.face;
  }
  EXPECT_TRUE(kvtest::MatchesGolden(Frame(), "world_text"));
  // Counted per character and not per byte: three Chinese characters and three dots, then two
  // characters and a digit, then four signs, 13 in all.
  EXPECT_EQ(render->lastFrameStats().textGlyphs, 6 + 3 + 4);  // spaces draw nothing
}

TEST_F(GoldenImage, UiPanelWithRadialFill) {
  AddCamera({0, 7, -8}, {0, 0, 4});
  Track();
  engine::render::Image checker;
  checker.width = checker.height = 8;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // Halving the coordinates makes cells of two by two pixels: (0,0) and (1,1) are dark, (2,0)
      // is light, (2,2) is dark again. Rows are appended from y = 0, four bytes per pixel, 256
      // bytes in total.
      const bool dark = ((x / 2) + (y / 2)) % 2 == 0;
      const bool topRow = y == 0;  // marks the image's top, which must land at the quad's top
      checker.rgba.insert(checker.rgba.end(), {uint8_t(topRow ? 255 : dark ? 40 : 230), uint8_t(dark ? 40 : 230),
                                                uint8_t(dark ? 40 : 230), 255});
    }
  }
  const engine::render::TextureId texture = render->CreateTexture(checker);
  ASSERT_NE(texture, 0u);
  using namespace engine::render;
  // The callback reads the texture id by reference, so it may run only while this test body is
  // active. The Frame() call at the end of the test meets that.
  render->AddOverlay([&](Canvas2D& canvas) {
    Quad2D panel;
    panel.rect = engine::Rect(10, 60, 160, 200);
    panel.color = Color(1, 1, 1, 0.92f);
    panel.cornerRadius = 16;
    canvas.DrawQuad(panel);

    Text2D title;
    title.text = "太棒了!";
    title.box = engine::Rect(10, 215, 160, 40);
    title.pixelSize = 30;
    title.color = Hex("FFB703");
    title.outlineWidth = 2.5f;
    title.outlineColor = Hex("1D3557");
    canvas.DrawText(title);

    Quad2D wheel;
    wheel.rect = engine::Rect(50, 120, 80, 80);
    wheel.color = Hex("06D6A0");
    // A radius of half the 80 pixel side turns the square into a disc; the fill of 0.65 then
    // leaves a sector of 234 degrees.
    wheel.cornerRadius = 40;
    wheel.fill = FillMethod::Radial360;
    wheel.fillAmount = 0.65f;
    wheel.fillOrigin = 2;
    canvas.DrawQuad(wheel);

    Quad2D bar;
    bar.rect = engine::Rect(25, 85, 130, 20);
    bar.color = Hex("FFB703");
    // Half the bar's height, which gives round ends. The fill of 0.3 covers 39 of its 130 pixels.
    bar.cornerRadius = 10;
    bar.fill = FillMethod::Horizontal;
    bar.fillAmount = 0.3f;
    canvas.DrawQuad(bar);

    Quad2D icon;
    icon.rect = engine::Rect(140, 270, 32, 32);
    icon.texture = texture;
    icon.rotationDegrees = 15;
    canvas.DrawQuad(icon);

    Text2D money;
    money.text = "150$";
    // The box ends at x = 130, ten pixels before the icon's unrotated left edge at 140, and right
    // alignment sets the text against that end.
    money.box = engine::Rect(10, 270, 120, 32);
    money.pixelSize = 26;
    money.horizontal = HorizontalAlign::Right;
    money.color = Hex("FFB703");
    money.outlineWidth = 2;
    money.outlineColor = Hex("1D3557");
    canvas.DrawText(money);
  });
  EXPECT_TRUE(kvtest::MatchesGolden(Frame(), "ui_panel"));
}

TEST_F(GoldenImage, BlendShapesParticlesAndGlass) {
  AddCamera({0, 5, -7}, {0, 0.5f, 2});
  Track();
  engine::GameObject& light = engine::GameObject::Create("Light");
  light.transform().SetEulerAngles({40, 20, 0});
  light.AddComponent<engine::render::Light>();
  // Each row holds a shape index and its weight. The index is stored as a float to share the array
  // and is cast back to int below; small whole numbers survive that exactly.
  const float weights[][2] = {{engine::render::SkinnedMeshRenderer::Bulge, 100},
                              {engine::render::SkinnedMeshRenderer::Squash, 100},
                              {engine::render::SkinnedMeshRenderer::Taper, 80}};
  float x = -2.2f;
  for (const auto& w : weights) {
    engine::GameObject& go = engine::GameObject::Create("Dough");
    go.transform().SetPosition({x, 0, 1});
    engine::render::Material m;
    m.SetColor(Hex("F6D7A7"));
    auto& skinned = go.AddComponent<engine::render::SkinnedMeshRenderer>(
        MeshShape::RoundedBox({1.0f, 1.0f, 1.0f}, 0.2f), m);
    // Replaces the height of 0 set above: a box one unit high needs its centre at 0.5 to stand on
    // the track.
    skinned.transform().SetPosition({x, 0.5f, 1});
    skinned.SetBlendShapeWeight(static_cast<int>(w[0]), w[1]);
    x += 2.2f;
  }
  // A mirrored object must still show its outside.
  AddMesh("Mirrored", MeshShape::Of(PrimitiveType::Cone), Hex("EF476F"), {2.8f, 0.5f, 4}, {}, {-1, 1, 1});
  // Glass wall in front of the far row.
  AddMesh("Glass", MeshShape::Box({6, 1.5f, 0.2f}), Color(0.659f, 0.855f, 0.863f, 0.5f), {0, 0.75f, 3});
  // Added after the glass although it stands farther from the camera, at z = 4.5 against 3. It
  // shows through only if the renderer draws the half transparent wall after it, whatever the
  // order of creation.
  AddMesh("Behind", MeshShape::Box(), Hex("E63946"), {-1, 0.5f, 4.5f});

  engine::GameObject& fx = engine::GameObject::Create("Burst");
  fx.transform().SetPosition({0, 1.5f, -1});
  auto& burst = fx.AddComponent<engine::render::ParticleBurst>();
  burst.count = 24;
  burst.startColor = Hex("FFD166");
  burst.endColor = Hex("EF476F");
  // Eight fixed steps advance the burst by 0.16 s. Particles repeat exactly for the same seed and
  // place, which lets them appear in a golden image; the count confirms that none has died yet.
  for (int i = 0; i < 8; ++i) engine.Tick(0.02f);
  EXPECT_EQ(burst.particleCount(), 24);
  EXPECT_TRUE(kvtest::MatchesGolden(Frame(), "effects"));
}

}  // namespace
