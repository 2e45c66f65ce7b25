/*
 * Registers the level manager component on top of BaseLevelManager, with no designer fields of its
 * own.
 */
#include "game/frame/LevelManager.h"

#include "engine/data/ComponentRegistry.h"

namespace Game::Scripts::Managers {

void LevelManager::RegisterType(engine::ComponentType<LevelManager>& type) {
  type.Describe("LevelManager", engine::detail::BaseDecl<KelvorCore::Scripts::BaseLevelManager>());
}

}  // namespace Game::Scripts::Managers
