// One complete operator merge inside the engine frame: an add operator is picked up by the main
// tray, jumps onto it, closes the gap to the tray behind and finishes the operation, the tray
// behind retired and the operator destroyed. Reported per frame of the merge (1/50 s steps).
// Targets: under 30 µs per frame, and no heap allocation once warm. Allocations (counted with a
// replaced operator new, after a few warm-up merges) are reported per merge, per frame, and as
// the number of frames that allocated: all three read 0 (tween callbacks and scheduled calls keep
// their captures inline, event lists and engine passes reuse their buffers).
#include <benchmark/benchmark.h>

#include <optional>

#include "AllocationCounter.h"
#include "RunnerLevelSetup.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Instantiate.h"
#include "game/frame/Level.h"
#include "game/frame/Singleton.h"
#include "game/runner/CollectableStack.h"
#include "game/runner/OperatorBase.h"
#include "game/runner/Player.h"

namespace {

using Game::Scripts::InGame::CollectableStack;
using Game::Scripts::InGame::Level;
using Game::Scripts::InGame::OperatorBase;
using Game::Scripts::InGame::Player;

constexpr float kStep = 0.02f;
constexpr int kMaxFrames = 200;

void BM_OperatorMerge(benchmark::State& state) {
  engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
  KelvorCore::Scripts::Singleton::ResetForTests();
  engine::Engine engine;
  engine::AssetDatabase assets(KV_CONTENT_PATH);
  const engine::Ref<Level> level = kvbench::LoadRunnerLevel(state, engine, assets);
  if (!level) return;
  engine.Tick(kStep);
  Player* player = KelvorCore::Scripts::Singleton::Get<Player>();
  if (player == nullptr || player->MainCollectable.get() == nullptr) {
    state.SkipWithError("no runner");
    return;
  }
  engine::Transform& track = level->transform();
  const engine::PrefabRef<CollectableStack> tray(assets, "prefabs/runner/Tray.json");
  const engine::PrefabRef<OperatorBase> add(assets, "prefabs/gates/AddOperator.json");

  int64_t frames = 0;
  uint64_t allocations = 0;
  int64_t merges = 0;
  int64_t allocatingFrames = 0;  // frames of a merge that allocated at all
  auto mergeOnce = [&](bool measured) -> bool {
    // The second operand and a standing operator, made outside the measurement.
    auto behind = engine::Instantiate(tray, {0, 0, 100}, engine::Quaternion::identity(), &track);
    auto op = engine::Instantiate(add, {0, 0, 120}, engine::Quaternion::identity(), &track);
    if (!behind || !op) return false;
    behind.value()->collectPoint = 1;
    engine.Tick(kStep);
    behind.value()->AddToPlayer(false);
    for (int i = 0; i < 20; ++i) engine.Tick(kStep);  // the pick-up pulse plays out
    engine::Ref<OperatorBase> target(op.value());
    engine::Ref<engine::GameObject> used(behind.value()->gameObject());
    CollectableStack* main = player->MainCollectable.get();
    if (measured) state.ResumeTiming();
    const uint64_t before = kvbench::Allocations();
    int n = 0;
    {
      std::optional<kvbench::Watch> watch;
      if (measured) watch.emplace();
      target->OnCollected(main->transform());
      for (; n < kMaxFrames && target.get() != nullptr; ++n) {
        const uint64_t frameStart = kvbench::Allocations();
        engine.Tick(kStep);
        if (measured && kvbench::Allocations() != frameStart) ++allocatingFrames;
      }
    }
    const uint64_t spent = kvbench::Allocations() - before;
    if (measured) {
      state.PauseTiming();
      frames += n;
      allocations += spent;
      ++merges;
    }
    // A retired tray's object stays where it was merged; a level spreads them along the track,
    // while here every merge happens at one spot, so they are cleared between merges.
    if (engine::GameObject* object = used.get()) engine::Destroy(object);
    engine.Tick(kStep);
    return target.get() == nullptr && player->CollectedCollectableStacksList.size() == 1;
  };
  // Warm: pools, caches and lists reach their size.
  for (int i = 0; i < 5; ++i) {
    if (!mergeOnce(false)) {
      state.SkipWithError("the warm-up merge did not finish");
      return;
    }
  }
  for (auto _ : state) {
    state.PauseTiming();
    if (!mergeOnce(true)) {
      state.SkipWithError("a merge did not finish");
      break;
    }
    state.ResumeTiming();
  }
  // Timing per frame: the iteration time covers the frames of one merge.
  state.counters["frames_per_merge"] = benchmark::Counter(static_cast<double>(frames) / static_cast<double>(merges));
  state.counters["us_per_frame"] = benchmark::Counter(
      static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_merge"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(merges));
  state.counters["allocating_frames_per_merge"] =
      benchmark::Counter(static_cast<double>(allocatingFrames) / static_cast<double>(merges));
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
  KelvorCore::Scripts::Singleton::ResetForTests();
}
BENCHMARK(BM_OperatorMerge)->Iterations(200)->Repetitions(3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
