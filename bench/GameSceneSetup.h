#pragma once
// The game scene as the game starts it, for the benchmarks that measure its frames: the engine's
// and the game's components, the vendor SDK on a data folder (its haptics keeping no records, so
// a long run does not grow them), the content's scene list, and the scene's first frame.
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/SceneList.h"
#include "game/GameComponents.h"
#include "sdk/Sdk.h"

namespace kvbench {

// Empty once the scene has run its first frame of `step` seconds; else why it could not load.
inline std::string LoadGameScene(engine::Engine& engine, engine::AssetDatabase& assets,
                                 const std::filesystem::path& data, float step) {
  engine::RegisterEngineComponents();
  Game::RegisterGameComponents(engine::ComponentRegistry::Global());
  sdk::SdkSettings vendor;
  vendor.contentFolder = assets.contentRoot();
  vendor.dataFolder = data;
  engine.EmplaceService<sdk::Sdk>(vendor).haptics().KeepRecords(false);
  engine::DataResult<engine::SceneList> list = engine::SceneList::Load(assets);
  if (!list) return list.ErrorText();
  list->Install(assets);
  engine::SceneManager::LoadScene("GameScene");
  engine.Tick(step);
  return {};
}

}  // namespace kvbench
