// One fixed step (1/50 s) of the engine frame with the runner carrying a full column of 25 trays
// along a track with gaps on both sides: the forward mover, slot following, every tray's hole
// cast and pulse check, the physics step with the column's trigger pairs, tweens and routines.
// Target: under 25 µs per step on one core, and no heap allocation per step in steady state
// (counted with a replaced operator new).
#include <benchmark/benchmark.h>

#include <filesystem>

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
#include "game/runner/Player.h"
#include "game/runner/PlayerForwardMovement.h"
#include "game/runner/PlayerHolder.h"

namespace {

using Game::Scripts::InGame::CollectableStack;
using Game::Scripts::InGame::Level;
using Game::Scripts::InGame::Player;

constexpr float kStep = 0.02f;
constexpr float kTrackLength = 5000.0f;

void BM_RunnerStep(benchmark::State& state) {
  engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
  KelvorCore::Scripts::Singleton::ResetForTests();
  engine::Engine engine;
  engine::AssetDatabase assets(KV_CONTENT_PATH);
  const engine::Ref<Level> level = kvbench::LoadRunnerLevel(state, engine, assets);
  if (!level) return;
  engine::Transform& track = level->transform();
  // Gaps on alternating sides every 25 units, and loose trays beside them out of the column's way.
  for (float z = 20.0f; z < kTrackLength; z += 25.0f) {
    const bool left = static_cast<int>(z / 25.0f) % 2 == 0;
    (void)engine::Instantiate(engine::AssetRef<engine::Prefab>(assets, left ? "prefabs/track/HoleLeft.json"
                                                                             : "prefabs/track/HoleRight.json"),
                              {0, 0, z}, engine::Quaternion::identity(), &track);
    (void)engine::Instantiate(engine::AssetRef<engine::Prefab>(assets, "prefabs/runner/Tray.json"),
                              {left ? 3.2f : -3.2f, 0, z + 8.0f}, engine::Quaternion::identity(), &track);
  }
  engine.Tick(kStep);
  Player* player = KelvorCore::Scripts::Singleton::Get<Player>();
  if (player == nullptr || player->MainCollectable.get() == nullptr) {
    state.SkipWithError("no runner");
    return;
  }
  const engine::PrefabRef<CollectableStack> tray(assets, "prefabs/runner/Tray.json");
  for (int value = 1; player->CanEarnCollectableStack(); ++value) {
    auto made = engine::Instantiate(tray, {0, 0, -50}, engine::Quaternion::identity(), &track);
    made.value()->collectPoint = value;
    engine.Tick(kStep);
    made.value()->AddToPlayer(false);
  }
  const auto carried = static_cast<int64_t>(player->CollectedCollectableStacksList.size());
  if (carried != state.range(0)) {
    state.SkipWithError("the column is not full");
    return;
  }
  auto& mover = *player->PlayerHolder()->ForwardMovement();
  mover.SetCanMoveForward(true);
  // Settle: pulses of the pick-ups play out, lists and pairs reach their size.
  for (int i = 0; i < 200; ++i) engine.Tick(kStep);

  const uint64_t before = kvbench::Allocations();
  {
    const kvbench::Watch watch;
    for (auto _ : state) engine.Tick(kStep);
  }
  const double allocations = static_cast<double>(kvbench::Allocations() - before);
  state.counters["allocs_per_step"] = benchmark::Counter(allocations / static_cast<double>(state.iterations()));
  state.counters["trays"] = static_cast<double>(player->CollectedCollectableStacksList.size());
  state.counters["runner_z"] = player->PlayerHolder()->transform().position().z;
  if (player->CollectedCollectableStacksList.size() != static_cast<size_t>(carried)) {
    state.SkipWithError("trays left the column during the run");
  }
  KelvorCore::Scripts::Singleton::ResetForTests();
}
// 10 000 steps are 200 s of running: 2 000 units of the 5 000-unit track.
BENCHMARK(BM_RunnerStep)->Arg(25)->Iterations(10000)->Repetitions(5)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
