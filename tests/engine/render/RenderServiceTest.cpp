/*
 * Drives RenderService through whole engine ticks on three backends: the null one, a window that
 * cannot open, and EGL offscreen. The tests add cameras, meshes and overlays, tick, and then read
 * back what happened from recorded calls, frame statistics, log entries or pixels. The EGL tests
 * use a fixture that starts a 120 by 200 renderer before each test, and their pixel offsets are
 * worked out for that size.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "RenderTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/NullCanvas2D.h"
#include "engine/render/TextLabel.h"

using engine::Color;
using engine::Vector3;
using engine::render::Canvas2D;
using engine::render::MeshShape;
using engine::render::PrimitiveType;
using engine::render::RenderBackendKind;
using engine::render::RenderService;
using kvtest::Hex;

namespace {

TEST(RenderServiceNull, OverlaysRunInOrderEveryFrameAndCanRemoveThemselves) {
  engine::Engine engine;
  auto& render = engine.EmplaceService<RenderService>();
  EXPECT_EQ(render.backend(), RenderBackendKind::Null);
  std::vector<std::string> calls;
  // Declared before its overlay exists because the callback needs the handle, which is known only
  // once AddOverlay has returned. The callback first runs in Tick, when the handle is already set.
  RenderService::OverlayHandle second;
  const auto first = render.AddOverlay([&](Canvas2D& c) {
    calls.push_back("first " + std::to_string(int(c.size().x)) + "x" + std::to_string(int(c.size().y)));
  });
  second = render.AddOverlay([&](Canvas2D&) {
    calls.push_back("second");
    render.RemoveOverlay(second);  // once only
  });
  // Follows the overlay that removes itself, so it also shows that a removal in the middle of a
  // frame does not skip the next overlay.
  render.AddOverlay([&](Canvas2D& c) {
    calls.push_back("third");
    engine::render::Quad2D q;
    c.DrawQuad(q);
  });
  EXPECT_TRUE(first);
  EXPECT_FALSE(RenderService::OverlayHandle{});
  engine.Tick(0.02f);
  engine.Tick(0.02f);
  render.RemoveOverlay(first);
  engine.Tick(0.02f);
  // Frame one runs all three, frame two lacks "second", and frame three, after first is removed,
  // runs only "third". 540x960 is the canvas size when no settings are given.
  const std::vector<std::string> expected = {"first 540x960", "second", "third", "first 540x960", "third", "third"};
  EXPECT_EQ(calls, expected);
}

TEST(RenderServiceNull, HasNoPicturesButAddsItselfForComponents) {
  engine::Engine engine;
  // A camera with no service around gets a null one, so headless game code just works.
  engine::GameObject::Create("Camera").AddComponent<engine::render::Camera>();
  RenderService* render = engine.GetService<RenderService>();
  ASSERT_NE(render, nullptr);
  engine.Tick(0.02f);
  engine::LogCapture capture;
  EXPECT_FALSE(render->Screenshot((std::filesystem::path(::testing::TempDir()) / "none.png").string()));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "null backend"));
  EXPECT_FALSE(render->CaptureFrame().has_value());
  EXPECT_EQ(render->lastFrameStats().drawCalls, 0);
}

TEST(RenderServiceWindow, FailsCleanlyWithoutADisplay) {
  const char* display = std::getenv("DISPLAY");
  // Copied into a string because unsetenv may invalidate the pointer that getenv returned.
  const std::string saved = display != nullptr ? display : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  {
    // The inner block destroys the engine and its render service before DISPLAY is put back.
    engine::Engine engine;
    engine::LogCapture capture;
    engine::render::RenderSettings settings;
    settings.backend = RenderBackendKind::GlfwWindow;
    auto& render = engine.EmplaceService<RenderService>(settings);
    // A failed window start does not leave the service unusable: it switches to the null backend
    // and keeps the reason in backendError().
    EXPECT_EQ(render.backend(), RenderBackendKind::Null);
    EXPECT_NE(render.backendError().find("GLFW"), std::string::npos) << render.backendError();
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "null backend"));
    EXPECT_EQ(render.window(), nullptr);
    engine.Tick(0.02f);  // and the null backend runs
  }
  if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
}

class RenderServiceEgl : public kvtest::OffscreenTest {
 protected:
  // A fatal failure in SetUp makes googletest skip the test body, so the tests can use render
  // without checking it.
  void SetUp() override { StartRenderer(120, 200); }
};

TEST_F(RenderServiceEgl, ScreenshotWritesTheLastFrame) {
  AddCamera({0, 3, -5}, {0, 0, 0});
  AddMesh("Box", MeshShape::Box(), Hex("EF476F"), {0, 0.5f, 0});
  const std::string path = (std::filesystem::path(::testing::TempDir()) / "kv_render_shot.png").string();
  // A picture left by an earlier run could otherwise be mistaken for the one written here.
  std::filesystem::remove(path);
  {
    engine::LogCapture capture;
    EXPECT_FALSE(render->Screenshot(path));  // nothing drawn yet
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "no frame"));
  }
  // Frame() ticks once and returns a copy. The screenshot then writes that same frame without
  // drawing again, and PNG is lossless, so the bytes must match exactly.
  const engine::render::Image frame = Frame();
  ASSERT_TRUE(render->Screenshot(path));
  const auto read = engine::render::Image::ReadFile(path);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->width, 120);
  EXPECT_EQ(read->height, 200);
  EXPECT_EQ(read->rgba, frame.rgba);
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  // Rows come top first: the sky is at the top, the red box in the middle.
  EXPECT_GT(frame.rgba[2], 200);  // top left pixel is sky blue
  // Row 100, column 60 of an image 120 pixels wide with four bytes per pixel: (100 * 120 + 60) * 4
  // = 48240. The next byte is the green channel, which is low for EF476F.
  const size_t centre = (100 * 120 + 60) * 4;
  EXPECT_GT(frame.rgba[centre], 150);
  EXPECT_LT(frame.rgba[centre + 1], 120);
  EXPECT_FALSE(render->Screenshot("/nonexistent/dir/shot.png"));
}

// A level-sized crowd of objects: the batches follow the meshes, not the objects.
TEST_F(RenderServiceEgl, ObjectsBatchByMeshAndBlendedOnesApart) {
  AddCamera({0, 7, -8}, {0, 0, 8}, 60);
  const MeshShape shapes[] = {MeshShape::RoundedBox({1.4f, 0.3f, 1.0f}, 0.08f), MeshShape::Box(),
                              MeshShape::Of(PrimitiveType::Cylinder), MeshShape::Of(PrimitiveType::Sphere)};
  for (int i = 0; i < 400; ++i) {
    // The colours repeat only every 21 objects while the shapes repeat every 4, so objects sharing
    // a mesh differ in colour and must still share a batch.
    const Color color(static_cast<float>(i % 7) / 7.0f, 0.5f, static_cast<float>(i % 3) / 3.0f, 1.0f);
    // i % 4 picks both the shape and the column, x from -3 to 3 in steps of 2. The rows run from z
    // = -20 to 99 * 1.5 - 20 = 128.5, so some lie behind the camera at z = -8.
    AddMesh("Object", shapes[i % 4], color, {static_cast<float>(i % 4) * 2 - 3, 0.5f, static_cast<float>(i / 4) * 1.5f - 20});
  }
  // The alpha of 0.5 is what sends this box to the blended batch instead of the opaque box batch.
  auto& glass = AddMesh("Glass", MeshShape::Box({6, 1, 0.2f}), Color(0.66f, 0.85f, 0.86f, 0.5f), {0, 0.5f, 10});
  engine.Tick(0.02f);
  const engine::render::FrameStats stats = render->lastFrameStats();
  // At most a batch per mesh and level of detail (three for curved shapes, one for the box),
  // the sky and one blended batch.
  EXPECT_LE(stats.drawCalls, 3 * 3 + 1 + 1 + 1);
  EXPECT_EQ(stats.instances + stats.culled, 401);
  EXPECT_GT(stats.culled, 0);  // the rows behind the camera

  // Disabled and destroyed renderers leave the frame.
  glass.SetEnabled(false);
  engine.Tick(0.02f);
  // The glass was alone in its batch, so exactly one draw call goes. It is not counted as culled
  // either, which lowers the sum from 401 to 400.
  EXPECT_EQ(render->lastFrameStats().drawCalls, stats.drawCalls - 1);
  EXPECT_EQ(render->lastFrameStats().instances + render->lastFrameStats().culled, 400);
}

TEST_F(RenderServiceEgl, CullsWhatIsOutOfViewOrTooSmallToSee) {
  AddCamera({0, 1, 0}, {0, 1, 10});
  AddMesh("Ahead", MeshShape::Box(), Color::red(), {0, 1, 5});
  AddMesh("Behind", MeshShape::Box(), Color::red(), {0, 1, -5});
  // About 80 degrees off the view axis, far outside the default 50 degree field of view.
  AddMesh("Far side", MeshShape::Box(), Color::red(), {30, 1, 5});
  AddMesh("Speck", MeshShape::Box({0.01f, 0.01f, 0.01f}), Color::red(), {0, 1, 60});  // under a pixel
  engine.Tick(0.02f);
  EXPECT_EQ(render->lastFrameStats().instances, 1);
  EXPECT_EQ(render->lastFrameStats().culled, 3);
}

TEST_F(RenderServiceEgl, OverlaysDrawOverTheSceneAndShareDrawCalls) {
  AddCamera({0, 3, -5}, {0, 0, 0});
  engine::render::Image white;
  white.width = white.height = 2;
  // 2 * 2 pixels of four bytes each, all opaque white.
  white.rgba.assign(16, 255);
  const auto texture = render->CreateTexture(white);
  render->AddOverlay([&](Canvas2D& c) {
    engine::render::Quad2D q;
    // Canvas coordinates start at the bottom left while image rows start at the top, so this quad
    // covers image rows 100 to 199, including the pixel checked below at row 190, column 10.
    q.rect = engine::Rect(0, 0, 60, 100);  // bottom left quarter
    q.color = Hex("1D3557");
    c.DrawQuad(q);
    engine::render::Text2D t;
    t.text = "等级 3";
    t.box = engine::Rect(0, 0, 120, 200);
    c.DrawText(t);  // glyphs draw with a shader of their own: one run for all three
    q.texture = texture;
    q.rect = engine::Rect(60, 100, 10, 10);
    c.DrawQuad(q);  // a texture starts a new one
  });
  const engine::render::Image frame = Frame();
  EXPECT_EQ(render->lastFrameStats().drawCalls, 1 + 3);  // sky, three overlay runs
  // The string has four characters, but the space draws no glyph.
  EXPECT_EQ(render->lastFrameStats().textGlyphs, 3);
  const size_t bottomLeft = (190 * 120 + 10) * 4;
  EXPECT_EQ(frame.rgba[bottomLeft], 0x1D);
  EXPECT_EQ(frame.rgba[bottomLeft + 1], 0x35);
  EXPECT_EQ(frame.rgba[bottomLeft + 2], 0x57);

  engine::LogCapture capture;
  engine::render::Image broken;
  broken.width = 4;
  broken.height = 4;  // and no pixels
  // Zero is the failure result: the size asks for 4 * 4 * 4 = 64 bytes and rgba is empty.
  EXPECT_EQ(render->CreateTexture(broken), 0u);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "CreateTexture"));
  // The overlay still holds this handle and goes on passing it to DrawQuad in the tick below.
  render->DestroyTexture(texture);
  render->DestroyTexture(texture);  // twice is harmless
  engine.Tick(0.02f);               // and the quad now draws plain
}

TEST_F(RenderServiceEgl, RendersIdenticallyFrameAfterFrame) {
  AddCamera({0, 4, -6}, {0, 0, 2});
  AddMesh("Sphere", MeshShape::Of(PrimitiveType::Sphere), Hex("4CC9F0"), {0, 0.5f, 0});
  engine::GameObject& label = engine::GameObject::Create("Label");
  label.transform().SetPosition({0, 1.6f, 0});
  label.AddComponent<engine::render::TextLabel>("关卡 7").outlineWidth = 0.05f;
  const engine::render::Image a = Frame();
  const engine::render::Image b = Frame();
  // Nothing in the scene changes between the two ticks, so any difference would come from state
  // that the first frame left behind, the glyphs of the outlined label included.
  EXPECT_EQ(a.rgba, b.rgba);
}

}  // namespace
