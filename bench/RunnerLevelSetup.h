#pragma once
// The runner's test level on its own, for the benchmarks that time the runner without the game
// scene around it: the engine's input and audio services, the engine's and the game's
// components, and the level at the origin.
#include <benchmark/benchmark.h>

#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/Instantiate.h"
#include "engine/input/InputService.h"
#include "game/GameComponents.h"
#include "game/frame/Level.h"

namespace kvbench {

// The level; empty once `state` has been told why it could not load.
inline engine::Ref<Game::Scripts::InGame::Level> LoadRunnerLevel(benchmark::State& state, engine::Engine& engine,
                                                                 engine::AssetDatabase& assets) {
  engine.GetOrAddService<engine::InputService>();
  engine.GetOrAddService<engine::AudioService>();
  engine::RegisterEngineComponents();
  Game::RegisterGameComponents(engine::ComponentRegistry::Global());
  auto level = engine::Instantiate(engine::PrefabRef<Game::Scripts::InGame::Level>(assets, "tests/runner/RunnerLevel.json"),
                                   engine::Vector3::zero(), engine::Quaternion::identity());
  if (!level) {
    state.SkipWithError("the runner level did not load");
    return {};
  }
  return level.value();
}

}  // namespace kvbench
