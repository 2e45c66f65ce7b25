// BM_RenderLevelFrame: one frame of a synthetic level (about 400 objects: trays with value
// text, gates with glass panels, striped obstacles, coins) on the EGL offscreen backend, the
// camera following the runner, at 540 x 960 and at a phone's full 1080 x 1920. Mesa's software
// rasterizer uses LP_NUM_THREADS threads; unless it is set this benchmark pins it to 2, the
// figure the targets are stated for: at least 200 fps at 540 x 960 and 90 fps at 1080 x 1920.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderService.h"
#include "engine/render/TextLabel.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using namespace engine::render;

constexpr int kLapFrames = 240;

Color Hex(const char* hex) { return *Color::FromHex(hex); }

MeshRenderer& Add(const char* name, MeshShape shape, Color color, Vector3 position, Vector3 scale = Vector3::one()) {
  GameObject& go = GameObject::Create(name);
  go.transform().SetPosition(position);
  go.transform().SetLocalScale(scale);
  Material m;
  m.SetColor(color);
  return go.AddComponent<MeshRenderer>(shape, m);
}

void Label(const std::string& text, Vector3 position, Color color, float size) {
  GameObject& go = GameObject::Create("Value");
  go.transform().SetPosition(position);
  auto& label = go.AddComponent<TextLabel>(text);
  label.characterSize = size;
  label.color = color;
  label.outlineWidth = size * 0.08f;
  label.outlineColor = Hex("1D3557");
}

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec); };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

int BuildLevel() {
  const float length = 300;
  int objects = 0;
  Add("Track", MeshShape::Of(PrimitiveType::Plane, {8, 1, length}), Hex("F4E9DC"), {0, 0, length / 2});
  Add("Rail", MeshShape::Box({0.3f, 0.3f, length}), Hex("D9C4AE"), {-4.15f, 0.15f, length / 2});
  Add("Rail", MeshShape::Box({0.3f, 0.3f, length}), Hex("D9C4AE"), {4.15f, 0.15f, length / 2});
  objects += 3;
  const Color trayColors[] = {Hex("7BD389"), Hex("FFD166"), Hex("FF9F43"), Hex("EF476F")};
  const MeshShape tray = MeshShape::RoundedBox({1.4f, 0.3f, 1.0f}, 0.08f);
  for (int i = 0; i < 150; ++i) {
    const Vector3 p{static_cast<float>(i % 3) * 2.4f - 2.4f, 0.15f, 6.0f + static_cast<float>(i / 3) * 5.5f};
    Add("Tray", tray, trayColors[i % 4], p);
    Label(std::to_string(1 + (i * 7) % 40), p + Vector3{0, 0.5f, 0}, Color::white(), 0.6f);
    objects += 2;
  }
  for (int i = 0; i < 40; ++i) {
    const float z = 10.0f + static_cast<float>(i) * 7.0f;
    const float x = i % 2 == 0 ? -2 : 2;
    Add("Post", MeshShape::Of(PrimitiveType::Cylinder, {0.3f, 2.5f, 0.3f}), Color::white(), {x - 2, 1.25f, z});
    Add("Post", MeshShape::Of(PrimitiveType::Cylinder, {0.3f, 2.5f, 0.3f}), Color::white(), {x + 2, 1.25f, z});
    Color glass = i % 3 == 0 ? Hex("EF476F") : Hex("06D6A0");
    glass.a = 0.4f;
    Add("Gate", MeshShape::Box({3.7f, 2.2f, 0.1f}), glass, {x, 1.2f, z});
    Label(i % 3 == 0 ? "-3" : "x2", {x, 1.4f, z - 0.1f}, Color::white(), 0.9f);
    objects += 4;
  }
  for (int i = 0; i < 60; ++i) {
    const float z = 12.0f + static_cast<float>(i) * 4.7f;
    const float x = static_cast<float>(i % 5) * 1.6f - 3.2f;
    Add("Obstacle", MeshShape::Box({1.2f, 1.0f, 0.6f}), Hex("E63946"), {x, 0.5f, z});
    Add("Stripe", MeshShape::Box({1.22f, 0.2f, 0.62f}), Color::white(), {x, 0.5f, z});
    objects += 2;
  }
  for (int i = 0; i < 27; ++i) {
    Add("Coin", MeshShape::Of(PrimitiveType::Cylinder, {0.6f, 0.1f, 0.6f}), Hex("FFB703"),
        {0, 0.6f, 20.0f + static_cast<float>(i) * 10.0f});
    ++objects;
  }
  return objects;
}

void BM_RenderLevelFrame(benchmark::State& state, int width, int height) {
  engine::Engine engine;
  RenderSettings settings;
  settings.backend = RenderBackendKind::EglOffscreen;
  settings.width = width;
  settings.height = height;
  auto& render = engine.EmplaceService<RenderService>(settings);
  if (render.backend() != RenderBackendKind::EglOffscreen) {
    state.SkipWithError(("no EGL: " + render.backendError()).c_str());
    return;
  }
  const int objects = BuildLevel();
  GameObject& cameraObject = GameObject::Create("Main Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.AddComponent<Camera>().fieldOfView = 60;
  GameObject::Create("Light").AddComponent<Light>().transform().SetEulerAngles({50, -30, 0});
  // The HUD is laid out for 540 x 960 and scaled with the screen, as the UI canvas does.
  const float s = static_cast<float>(width) / 540.0f;
  render.AddOverlay([s](Canvas2D& canvas) {
    Text2D level;
    level.text = "关卡 3";
    level.box = engine::Rect(0, (960 - 90) * s, 540 * s, 50 * s);
    level.pixelSize = 40 * s;
    level.color = Color::white();
    level.outlineWidth = 3 * s;
    level.outlineColor = Hex("1D3557");
    canvas.DrawText(level);
    Quad2D coin;
    coin.rect = engine::Rect(440 * s, (960 - 80) * s, 30 * s, 30 * s);
    coin.color = Hex("FFB703");
    coin.cornerRadius = 15 * s;
    canvas.DrawQuad(coin);
    Text2D money = level;
    money.text = "150$";
    money.box = engine::Rect(300 * s, (960 - 80) * s, 130 * s, 30 * s);
    money.pixelSize = 28 * s;
    money.horizontal = HorizontalAlign::Right;
    money.color = Hex("FFB703");
    canvas.DrawText(money);
  });

  // The runner covers the first 100 units (the busiest views: most of the level still ahead) in
  // kLapFrames frames, and every run draws whole laps, so each run (and each renderer) is
  // measured on the same frames however fast it goes.
  float runner = 0;
  int frame = 0;
  auto step = [&] {
    runner = 100.0f * static_cast<float>(frame % kLapFrames) / static_cast<float>(kLapFrames);
    ++frame;
    cameraObject.transform().SetPosition({0, 7, runner - 8});
    cameraObject.transform().LookAt({0, 0, runner + 8});
    engine.Tick(1.0f / 60.0f);
  };
  // A lap first: every glyph rendered into the atlas, buffers sized. The frame kept below is
  // then the one just past the start, with most of the level in view.
  for (int i = 0; i < kLapFrames + 10; ++i) step();
  render.Finish();
  // KV_BENCH_FRAME_DIR=DIR keeps the warmed-up frame as DIR/level_WxH.png, to check that a
  // faster renderer still draws the same picture.
  if (const char* dir = std::getenv("KV_BENCH_FRAME_DIR")) {
    render.Screenshot(std::string(dir) + "/level_" + std::to_string(width) + "x" + std::to_string(height) + ".png");
  }
  // Frames overlap as in the game loop: each frame is flushed to the rasterizer threads at the
  // end of OnRender, and the CPU prepares the next one meanwhile (the driver keeps at most a
  // couple in flight, so the loop runs at the rasterizer's pace).
  int drawCalls = 0;
  const double cpuBefore = ProcessCpuSeconds();
  for (auto _ : state) {
    step();
    drawCalls = std::max(drawCalls, render.lastFrameStats().drawCalls);
  }
  render.Finish();
  // The CPU time of every thread (the game's and the rasterizer's) per frame: the work a frame
  // costs, a second figure beside the frame rate on a shared machine.
  state.counters["cpu_ms_per_frame"] =
      1000.0 * (ProcessCpuSeconds() - cpuBefore) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draw_calls_max"] = drawCalls;
  state.counters["instances"] = render.lastFrameStats().instances;
  state.counters["objects"] = objects;
}
BENCHMARK_CAPTURE(BM_RenderLevelFrame, 540x960, 540, 960)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2 * kLapFrames);
BENCHMARK_CAPTURE(BM_RenderLevelFrame, 1080x1920, 1080, 1920)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2 * kLapFrames);

}  // namespace

int main(int argc, char** argv) {
  setenv("LP_NUM_THREADS", "2", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
