// The bonus rush at the end of a level: the main tray (value 500) runs on the money platform
// through the finish area's twenty value walls, each opening its pin and bursting four coins that
// fly to the money counter, with the whole game scene loaded (UI canvas, coin pool, managers).
// One benchmark iteration is one frame (1/50 s) of that rush. A first rush warms the coin pool;
// the measured frames are those of a second one.
// Target: under 60 µs per frame on one core, and no heap allocation per frame once the coin pool
// is warm (counted with a replaced operator new).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "AllocationCounter.h"
#include "GameSceneSetup.h"

#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/input/InputService.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/UIService.h"
#include "game/frame/Level.h"
#include "game/frame/LevelManager.h"
#include "game/frame/Singleton.h"
#include "game/hazards/PlayerBonusTrigger.h"
#include "game/runner/Player.h"
#include "game/runner/PlayerForwardMovement.h"
#include "game/runner/PlayerHolder.h"
#include "game/upgrades/UpgradeValues.h"

namespace {

using Game::Scripts::InGame::Player;
using KelvorCore::Scripts::Singleton;

constexpr float kStep = 0.02f;

Player* RunnerOf() { return Singleton::Get<Player>(); }

// Loads the rush level, starts it and steps until the walls are next: the runner is on the
// platform, the bonus routine has ended and the first wall is still closed.
bool ReachTheWalls(engine::Engine& engine, Game::Scripts::Managers::LevelManager& levels) {
  levels.LoadLevel(0);
  for (int i = 0; i < 5; ++i) engine.Tick(kStep);
  Player* player = RunnerOf();
  if (player == nullptr) return false;
  player->OnGameStarted();
  player->PlayerHolder()->ForwardMovement()->OnFirstTouch();
  for (int i = 0; i < 2000; ++i) {
    engine.Tick(kStep);
    auto* bonus = engine::FindObjectOfType<Game::Scripts::InGame::Finish::PlayerBonusTrigger>();
    if (bonus != nullptr && player->PlayerHolder()->transform().parent() == bonus->moneyRoot.get() &&
        !bonus->IsRunning() && player->IsBonusStarted && player->CurrentRank() != nullptr) {
      return true;
    }
  }
  return false;
}

void BM_FinishRush(benchmark::State& state) {
  engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
  Singleton::ResetForTests();
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "kv-bench-finish-rush";
  // A fresh save: a run stopped early leaves its save, whose level index would start in the
  // random pool.
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  engine::DataFolder::SetOverride(data);
  engine::Engine engine;
  engine.GetOrAddService<engine::InputService>();
  engine.GetOrAddService<engine::ui::UIService>().SetScreenSize({1080.0f, 1920.0f});
  engine.GetOrAddService<engine::AudioService>();
  engine::AssetDatabase assets(KV_CONTENT_PATH);
  if (const std::string error = kvbench::LoadGameScene(engine, assets, data, kStep); !error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto* levels = Singleton::Get<Game::Scripts::Managers::LevelManager>();
  if (levels == nullptr) {
    state.SkipWithError("no level manager in the game scene");
    return;
  }
  // The won first rush moves the save on to the random pool, so the pool plays the same level.
  const engine::PrefabRef<KelvorCore::Scripts::LevelMono> rush(assets, "tests/hazards/FinishRushLevel.json");
  levels->levelList = {rush};
  levels->randomLevelList = {rush};
  KelvorCore::GenericSystems::UpgradeValues::ChangeCurrentIncomeValue(1.0f);

  // A first rush to its end warms the pools (coins, tweens, routines).
  if (!ReachTheWalls(engine, *levels)) {
    state.SkipWithError("the first rush did not reach the walls");
    return;
  }
  for (int i = 0; i < 600; ++i) engine.Tick(kStep);
  if (!ReachTheWalls(engine, *levels)) {
    state.SkipWithError("the second rush did not reach the walls");
    return;
  }
  auto* level = Singleton::Get<Game::Scripts::InGame::Level>();
  const int32_t scoreBefore = level->Score();
  const uint64_t before = kvbench::Allocations();
  uint64_t last = before;
  int allocatingFrames = 0;
  {
    const kvbench::Watch watch;
    for (auto _ : state) {
      engine.Tick(kStep);
      const uint64_t now = kvbench::Allocations();
      if (now != last) ++allocatingFrames;
      last = now;
    }
  }
  const double allocations = static_cast<double>(kvbench::Allocations() - before);
  state.counters["allocs_per_frame"] = benchmark::Counter(allocations / static_cast<double>(state.iterations()));
  // Frames that allocated at all: a wall contact (trigger delivery, the coin burst, the pin's
  // haptic) is where an allocation would show; none is expected once the pool is warm.
  state.counters["allocating_frames"] = allocatingFrames;
  // Twenty walls paid four coins of round(10 / 4) = 2 each.
  state.counters["walls_beaten"] = static_cast<double>(level->Score() - scoreBefore) / 8.0;
  Singleton::ResetForTests();
  engine::DataFolder::ResetForTests();
  std::filesystem::remove_all(data);
}
// 480 frames of 1/50 s: the runner crosses the twenty walls, four units apart, at nine units per
// second (the box placing's friction stays on).
BENCHMARK(BM_FinishRush)->Iterations(480)->Repetitions(5)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
