#pragma once
#include "engine/data/Registration.h"
#include "game/frame/BaseLevelManager.h"

namespace Game::Scripts::Managers {

// This game's level manager: the framework's, unchanged.
class LevelManager final : public KelvorCore::Scripts::BaseLevelManager {
 public:
  KV_COMPONENT_TYPE(LevelManager);
};

}  // namespace Game::Scripts::Managers
