/*
 * A test derives from OffscreenTest, calls StartRenderer, places cameras and meshes, and calls
 * Frame() to tick the engine once and get the drawn image. MatchesGolden takes such an image and
 * compares it with a stored PNG within a GoldenTolerance, returning a googletest result for the
 * caller to assert on. The free functions are inline so that several test sources can include
 * them.
 */
#pragma once
// Shared by the renderer's tests: scene building helpers and the golden-image comparison.
// Golden images live in golden/ beside this file; KV_UPDATE_GOLDEN=1 rewrites them from what the
// renderer draws now (look at them before committing). A failed comparison leaves the actual
// image and a difference image in the test's temporary directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderService.h"

namespace kvtest {

// The parse result is dereferenced unchecked, so pass only well-formed colour strings.
inline engine::Color Hex(const char* hex) { return *engine::Color::FromHex(hex); }

inline std::filesystem::path GoldenDir() {
  if (const char* source = std::getenv("KV_SOURCE_DIR")) {
    return std::filesystem::path(source) / "tests/engine/render/golden";
  }
  // __FILE__ is the path the compiler was given. If that is relative, it resolves only from a
  // matching working directory, which is why KV_SOURCE_DIR comes first.
  return std::filesystem::path(__FILE__).parent_path() / "golden";
}

inline engine::render::RenderSettings OffscreenSettings(int width, int height) {
  engine::render::RenderSettings s;
  s.backend = engine::render::RenderBackendKind::EglOffscreen;
  s.width = width;
  s.height = height;
  return s;
}

// An engine with an EGL offscreen render service; fails the test when EGL cannot start.
class OffscreenTest : public ::testing::Test {
 protected:
  engine::Engine engine;
  // Points into a service that the engine owns; null until StartRenderer has run.
  engine::render::RenderService* render = nullptr;

  // Call this before AddCamera, because a camera added to an engine with no render service brings
  // in a null one. The function must return void, since ASSERT_EQ leaves it with a plain return.
  void StartRenderer(int width, int height) {
    render = &engine.EmplaceService<engine::render::RenderService>(OffscreenSettings(width, height));
    ASSERT_EQ(render->backend(), engine::render::RenderBackendKind::EglOffscreen) << render->backendError();
  }

  engine::GameObject& AddCamera(engine::Vector3 position, engine::Vector3 lookAt, float fov = 50.0f) {
    engine::GameObject& go = engine::GameObject::Create("Main Camera");
    go.SetTag("MainCamera");
    auto& camera = go.AddComponent<engine::render::Camera>();
    camera.fieldOfView = fov;
    // The position comes before LookAt, which turns the object from where it stands at that
    // moment.
    go.transform().SetPosition(position);
    go.transform().LookAt(lookAt);
    return go;
  }

  engine::render::MeshRenderer& AddMesh(const char* name, engine::render::MeshShape shape, engine::Color color,
                                        engine::Vector3 position, engine::Vector3 euler = {},
                                        engine::Vector3 scale = engine::Vector3::one()) {
    engine::GameObject& go = engine::GameObject::Create(name);
    go.transform().SetPosition(position);
    go.transform().SetEulerAngles(euler);
    go.transform().SetLocalScale(scale);
    engine::render::Material material;
    material.SetColor(color);
    return go.AddComponent<engine::render::MeshRenderer>(shape, material);
  }

  // Each call advances the engine by one tick. ASSERT macros cannot be used in a function that
  // returns a value, so a missing frame is reported with EXPECT and an empty Image is returned;
  // its rgba has no pixels to index.
  engine::render::Image Frame() {
    engine.Tick(0.02f);
    std::optional<engine::render::Image> image = render->CaptureFrame();
    EXPECT_TRUE(image.has_value());
    return image ? *image : engine::render::Image{};
  }
};

// Both limits work together. At 120 by 200 there are 24000 pixels, so 0.002 lets 48 of them differ
// by more than 3 in some channel, by any amount.
struct GoldenTolerance {
  int channel = 3;                  // largest difference per channel that still matches
  double mismatchedFraction = 0.002;  // share of pixels allowed beyond it (rasterizer edge noise)
};

// Compares with golden/<name>.png (or rewrites it under KV_UPDATE_GOLDEN=1).
inline ::testing::AssertionResult MatchesGolden(const engine::render::Image& actual, const std::string& name,
                                                GoldenTolerance tolerance = {}) {
  const std::filesystem::path golden = GoldenDir() / (name + ".png");
  // Only the exact value "1" rewrites the image; any other value compares as usual. A rewrite
  // reports success without comparing anything.
  if (const char* update = std::getenv("KV_UPDATE_GOLDEN"); update != nullptr && std::string(update) == "1") {
    std::filesystem::create_directories(golden.parent_path());
    if (!actual.WritePng(golden.string())) return ::testing::AssertionFailure() << "cannot write " << golden;
    return ::testing::AssertionSuccess();
  }
  const std::optional<engine::render::Image> expected = engine::render::Image::ReadFile(golden.string());
  if (!expected) {
    return ::testing::AssertionFailure() << "no golden image " << golden << " (run with KV_UPDATE_GOLDEN=1)";
  }
  // The loop below uses one index for both pixel buffers, so the sizes must be equal first.
  if (expected->width != actual.width || expected->height != actual.height) {
    return ::testing::AssertionFailure() << name << ": size " << actual.width << "x" << actual.height
                                         << ", golden " << expected->width << "x" << expected->height;
  }
  engine::render::Image diff = actual;
  size_t mismatched = 0;
  int worst = 0;
  const size_t pixels = static_cast<size_t>(actual.width) * static_cast<size_t>(actual.height);
  for (size_t p = 0; p < pixels; ++p) {
    // A pixel is judged by its worst channel, alpha included, and so counts at most once however
    // many channels differ.
    int largest = 0;
    for (int c = 0; c < 4; ++c) {
      largest = std::max(largest, std::abs(int(actual.rgba[p * 4 + c]) - int(expected->rgba[p * 4 + c])));
    }
    worst = std::max(worst, largest);
    const bool bad = largest > tolerance.channel;
    if (bad) ++mismatched;
    // Mismatched pixels become pure red. The rest keep a quarter of their brightness, for example
    // 200 becomes 50, so the red stands out against a still recognisable picture.
    diff.rgba[p * 4 + 0] = bad ? 255 : static_cast<uint8_t>(actual.rgba[p * 4 + 0] / 4);
    diff.rgba[p * 4 + 1] = bad ? 0 : static_cast<uint8_t>(actual.rgba[p * 4 + 1] / 4);
    diff.rgba[p * 4 + 2] = bad ? 0 : static_cast<uint8_t>(actual.rgba[p * 4 + 2] / 4);
    // Opaque whatever the source alpha was, so that every pixel of the difference image can be
    // seen.
    diff.rgba[p * 4 + 3] = 255;
  }
  if (static_cast<double>(mismatched) <= tolerance.mismatchedFraction * static_cast<double>(pixels)) {
    return ::testing::AssertionSuccess();
  }
  const std::filesystem::path out = std::filesystem::path(::testing::TempDir()) / "kv_render_golden";
  std::filesystem::create_directories(out);
  actual.WritePng((out / (name + ".actual.png")).string());
  diff.WritePng((out / (name + ".diff.png")).string());
  return ::testing::AssertionFailure() << name << ": " << mismatched << " of " << pixels
                                       << " pixels differ by more than " << tolerance.channel << " (worst " << worst
                                       << "); see " << out.string();
}

}  // namespace kvtest
