// BM_RenderLevelFrame: one frame of the busiest shipped level (the most objects; KV_BENCH_LEVEL
// names another, a path inside content/) in the game scene with its HUD, drawn on the EGL
// offscreen backend at 540 x 960 and at a phone's full 1080 x 1920, the camera framing the runner
// as in play while the runner crosses the level. The game is paused (time scale 0), so the frames
// cost the renderer and the scene's per-frame work, not the game's physics and rules, and every
// run draws the same frames. Mesa's software rasterizer uses LP_NUM_THREADS threads; unless it is
// set this benchmark pins it to 2, the figure the targets are stated for (at least 200 fps at
// 540 x 960 and 90 fps at 1080 x 1920), and gives each its own CPU (see below).
#include <benchmark/benchmark.h>

#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "GameSceneSetup.h"
#include "engine/audio/AudioService.h"
#include "engine/camera/StateDrivenCamera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/input/InputService.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderService.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/UIService.h"
#include "game/frame/LevelManager.h"
#include "game/frame/Singleton.h"
#include "game/frame/UIManager.h"
#include "game/runner/Player.h"
#include "game/runner/PlayerHolder.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using namespace engine::render;
using KelvorCore::Scripts::Singleton;

// Frames the runner takes to cross the level: 240, or KV_BENCH_LAP_FRAMES (fewer for a profiler's
// shorter run, which then samples the same views more sparsely).
int LapFrames() {
  const char* frames = std::getenv("KV_BENCH_LAP_FRAMES");
  return std::max(1, frames != nullptr ? std::atoi(frames) : 240);
}

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec); };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Gives each of Mesa's rasterizer threads ("llvmpipe-N") its own CPU of those this process may
// run on. Left to itself, the kernel here wakes both on the CPU they last ran on while the game
// thread still runs on the other, and does not move either to that CPU once the game thread sleeps
// (perf sched: runnable for 4 ms beside an idle CPU), so "two threads" would rasterize at about
// 1.3 times one. KV_BENCH_KERNEL_PLACEMENT=1 leaves the placement to the kernel.
void GiveRasterizerThreadsTheirOwnCpus() {
  if (std::getenv("KV_BENCH_KERNEL_PLACEMENT") != nullptr) return;
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
  std::vector<int> cpus;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &allowed)) cpus.push_back(cpu);
  }
  if (cpus.empty()) return;
  size_t next = 0;
  for (const auto& thread : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(thread.path() / "comm");
    std::string name;
    if (!std::getline(comm, name) || !name.starts_with("llvmpipe-")) continue;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpus[next++ % cpus.size()], &one);
    sched_setaffinity(std::stoi(thread.path().filename().string()), sizeof one, &one);
  }
}

int CountObjects(const engine::Transform& t) {
  int n = 1;
  for (size_t i = 0; i < t.childCount(); ++i) n += CountObjects(t.GetChild(i));
  return n;
}

// The shipped levels, in file order.
std::vector<std::string> ShippedLevels(const engine::AssetDatabase& assets) {
  std::vector<std::string> levels;
  for (const auto& entry : std::filesystem::directory_iterator(assets.contentRoot() / "levels")) {
    if (entry.path().extension() == ".json") levels.push_back("levels/" + entry.path().filename().string());
  }
  std::sort(levels.begin(), levels.end());
  return levels;
}

void BM_RenderLevelFrame(benchmark::State& state, int width, int height) {
  engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
  Singleton::ResetForTests();
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "kv-bench-render-level";
  std::filesystem::create_directories(data);
  engine::DataFolder::SetOverride(data);
  {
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
    GiveRasterizerThreadsTheirOwnCpus();
    engine.GetOrAddService<engine::InputService>();
    engine.GetOrAddService<engine::ui::UIService>();
    engine.GetOrAddService<engine::AudioService>();
    engine::AssetDatabase assets(KV_CONTENT_PATH);
    if (const std::string error = kvbench::LoadGameScene(engine, assets, data, 1.0f / 60.0f); !error.empty()) {
      state.SkipWithError(error.c_str());
      return;
    }
    auto* levels = Singleton::Get<Game::Scripts::Managers::LevelManager>();
    auto* rig = engine::FindObjectOfType<engine::camera::StateDrivenCamera>();
    if (levels == nullptr || rig == nullptr) {
      state.SkipWithError("the game scene has no level manager or camera rig");
      return;
    }

    // The level to draw: the one named, or the shipped level with the most objects.
    std::vector<std::string> files;
    if (const char* named = std::getenv("KV_BENCH_LEVEL")) {
      files.push_back(named);
    } else {
      files = ShippedLevels(assets);
    }
    levels->levelList.clear();
    for (const std::string& file : files) levels->levelList.emplace_back(assets, file);
    int busiest = -1;
    int objects = 0;
    for (size_t i = 0; i < files.size(); ++i) {
      levels->LoadLevel(static_cast<int32_t>(i));
      engine.Tick(1.0f / 60.0f);
      if (levels->CurrentLevel() == nullptr) continue;
      const int count = CountObjects(levels->CurrentLevel()->transform());
      if (count > objects) {
        objects = count;
        busiest = static_cast<int>(i);
      }
    }
    if (busiest < 0) {
      state.SkipWithError("no level could be built");
      return;
    }
    levels->LoadLevel(busiest);
    for (int i = 0; i < 5; ++i) engine.Tick(1.0f / 60.0f);
    // The first touch: the HUD of a level in play, the runner in its running pose.
    if (auto* ui = Singleton::Get<Game::Scripts::Managers::UIManager>()) ui->LevelStarted();
    for (int i = 0; i < 5; ++i) engine.Tick(1.0f / 60.0f);
    auto* player = Singleton::Get<Game::Scripts::InGame::Player>();
    if (player == nullptr || player->PlayerHolder() == nullptr) {
      state.SkipWithError("the level has no runner");
      return;
    }
    engine::Transform& runnerTransform = player->PlayerHolder()->transform();
    // The camera frames the runner as the rig's in-play camera does, without its damping, which
    // a paused game would freeze.
    Vector3 followOffset{0, 7, -8};
    Vector3 lookAtOffset{0, 0, 8};
    for (engine::camera::VirtualCamera* camera : rig->ChildCameras()) {
      if (camera->gameObject().name() == "Game") {
        followOffset = camera->followOffset;
        lookAtOffset = camera->lookAtOffset;
      }
    }
    // The point the rig follows (ahead of the runner), carried along with it.
    engine::Transform* follow = rig->follow.get();
    rig->SetEnabled(false);
    Camera* camera = Camera::main();
    // The run ends at the finish area, where the bonus camera takes over.
    float length = 100;
    if (engine::Transform* finish = levels->CurrentLevel()->transform().Find("FinishArea")) {
      length = finish->position().z;
    }
    engine::Time::SetTimeScale(0);

    // Every run draws whole laps, so each run (and each renderer) is measured on the same frames
    // however fast it goes.
    const Vector3 start = runnerTransform.position();
    const int lapFrames = LapFrames();
    int frame = 0;
    auto step = [&] {
      const float along = length * static_cast<float>(frame % lapFrames) / static_cast<float>(lapFrames);
      ++frame;
      const Vector3 runner = start + Vector3{0, 0, along};
      runnerTransform.SetPosition(runner);
      const Vector3 target = follow != nullptr ? follow->position() : runner;
      camera->transform().SetPosition(target + followOffset);
      camera->transform().LookAt(target + lookAtOffset);
      engine.Tick(1.0f / 60.0f);
    };
    // A lap first: every glyph rendered into the atlas, buffers sized. The frame kept below is
    // then the one just past the start.
    for (int i = 0; i < lapFrames + 10; ++i) step();
    render.Finish();
    // KV_BENCH_FRAME_DIR=DIR keeps the warmed-up frame as DIR/level_WxH.png, to check that a
    // faster renderer still draws the same picture.
    if (const char* dir = std::getenv("KV_BENCH_FRAME_DIR")) {
      render.Screenshot(std::string(dir) + "/level_" + std::to_string(width) + "x" + std::to_string(height) + ".png");
    }
    // Frames overlap as in the game loop: each frame is flushed to the rasterizer threads at the
    // end of OnRender, and the CPU prepares the next one meanwhile, up to the next frame's first
    // GL call, which waits for the rasterizer to finish (llvmpipe keeps one frame in flight).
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
    state.counters["glyphs"] = render.lastFrameStats().textGlyphs;
    state.counters["objects"] = objects;
    state.SetLabel(files[static_cast<size_t>(busiest)]);
    engine::Time::SetTimeScale(1);
  }
  Singleton::ResetForTests();
  engine::DataFolder::ResetForTests();
  std::filesystem::remove_all(data);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("LP_NUM_THREADS", "2", 0);
  // Two laps, after one to warm up.
  const int frames = 2 * LapFrames();
  for (const auto& [name, width, height] : {std::tuple{"BM_RenderLevelFrame/540x960", 540, 960},
                                            std::tuple{"BM_RenderLevelFrame/1080x1920", 1080, 1920}}) {
    benchmark::RegisterBenchmark(name, BM_RenderLevelFrame, width, height)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(frames);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
