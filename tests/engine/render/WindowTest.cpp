// The GLFW window backend under a virtual X server started by the test itself.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>

#include "RenderTestSupport.h"
#include "support/VirtualDisplay.h"
#include "engine/render/GlfwWindow.h"

using engine::render::RenderBackendKind;
using engine::render::RenderService;

namespace {

// A fresh server on a machine busy with other tests can refuse its first connections for a
// moment after it reported itself ready; give the window a few tries before the test relies on
// it. GLFW stays initialised once it has connected, so later windows of the process open at once.
bool WindowOpens() {
  for (int attempt = 0; attempt < 5; ++attempt) {
    std::string error;
    if (engine::render::GlfwWindow::Create(64, 64, "probe", 0, error) != nullptr) return true;
    usleep(200000);
  }
  return false;
}

void BuildScene() {
  engine::GameObject& cam = engine::GameObject::Create("Main Camera");
  cam.SetTag("MainCamera");
  cam.AddComponent<engine::render::Camera>();
  cam.transform().SetPosition({0, 3, -5});
  cam.transform().LookAt({0, 0, 1});
  engine::render::Material m;
  m.SetColor(kvtest::Hex("06D6A0"));
  engine::GameObject::Create("Sphere").AddComponent<engine::render::MeshRenderer>(
      engine::render::MeshShape::Of(engine::render::PrimitiveType::Sphere), m);
  m.SetColor(kvtest::Hex("F4E9DC"));
  engine::GameObject::Create("Track").AddComponent<engine::render::MeshRenderer>(
      engine::render::MeshShape::Of(engine::render::PrimitiveType::Plane, {8, 1, 20}), m);
}

std::optional<engine::render::Image> RenderOnce(RenderBackendKind backend, std::string* error = nullptr) {
  engine::Engine engine;
  engine::render::RenderSettings settings = kvtest::OffscreenSettings(120, 200);
  settings.backend = backend;
  settings.swapInterval = 0;
  auto& render = engine.EmplaceService<RenderService>(settings);
  if (render.backend() != backend) {
    if (error != nullptr) *error = render.backendError();
    return std::nullopt;
  }
  BuildScene();
  engine.Tick(0.02f);
  return render.CaptureFrame();
}

TEST(GlfwWindowBackend, RendersTheSamePixelsAsOffscreen) {
  if (!kvtest::SharedDisplay().running()) GTEST_SKIP() << "Xvfb is not available";
  ASSERT_TRUE(WindowOpens()) << "the virtual display accepts no window";
  std::string error;
  const auto windowed = RenderOnce(RenderBackendKind::GlfwWindow, &error);
  ASSERT_TRUE(windowed.has_value()) << error;
  const auto offscreen = RenderOnce(RenderBackendKind::EglOffscreen, &error);
  ASSERT_TRUE(offscreen.has_value()) << error;
  EXPECT_EQ(windowed->width, 120);
  EXPECT_EQ(windowed->height, 200);
  EXPECT_EQ(windowed->rgba, offscreen->rgba);
}

TEST(GlfwWindowBackend, GivesTheAppLoopWhatItNeeds) {
  if (!kvtest::SharedDisplay().running()) GTEST_SKIP() << "Xvfb is not available";
  ASSERT_TRUE(WindowOpens()) << "the virtual display accepts no window";
  engine::Engine engine;
  engine::render::RenderSettings settings = kvtest::OffscreenSettings(100, 160);
  settings.backend = RenderBackendKind::GlfwWindow;
  settings.swapInterval = 0;
  auto& render = engine.EmplaceService<RenderService>(settings);
  ASSERT_EQ(render.backend(), RenderBackendKind::GlfwWindow) << render.backendError();
  engine::render::GlfwWindow* window = render.window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->framebufferWidth(), 100);
  EXPECT_EQ(window->framebufferHeight(), 160);
  EXPECT_EQ(render.screenWidth(), 100);

  struct Resizes : engine::render::WindowListener {
    std::vector<std::pair<int, int>> sizes;
    void OnResize(int w, int h) override { sizes.emplace_back(w, h); }
  } listener;
  window->AddListener(&listener);
  window->AddListener(&listener);  // once only
  window->SetSize(140, 180);
  // The X server answers when it gets to it; the bound only catches a resize that never comes.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (listener.sizes.empty() && std::chrono::steady_clock::now() < deadline) {
    window->PollEvents();
    usleep(5000);
  }
  ASSERT_EQ(listener.sizes.size(), 1u);
  EXPECT_EQ(listener.sizes[0], std::make_pair(140, 180));
  window->RemoveListener(&listener);

  // The next frame renders at the new size.
  BuildScene();
  engine.Tick(0.02f);  // draws, copies to the window and swaps
  EXPECT_EQ(render.frameCount(), 1);
  EXPECT_EQ(render.screenWidth(), 140);
  const auto frame = render.CaptureFrame();
  ASSERT_TRUE(frame.has_value());
  EXPECT_EQ(frame->width, 140);
  EXPECT_EQ(frame->height, 180);

  EXPECT_FALSE(window->ShouldClose());
  window->SetShouldClose(true);
  EXPECT_TRUE(window->ShouldClose());
}

}  // namespace
