#pragma once
#include "engine/core/Object.h"
#include "game/frame/IGameManagerEventBinder.h"

namespace Game::Scripts::Managers {

// Around every level load: before it the level-bound registry entries are forgotten and the money,
// level index, level label and recent-levels copy are refreshed from the record; after it the
// heads-up display is shown and the new level registered.
class LevelManagerEventBinding final : public KelvorCore::Scripts::IGameManagerEventBinder {
 public:
  void Bind(engine::Object& state) override;
};

}  // namespace Game::Scripts::Managers
