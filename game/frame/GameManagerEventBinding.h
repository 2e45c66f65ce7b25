#pragma once
#include "engine/core/Object.h"
#include "game/frame/IGameManagerEventBinder.h"

namespace Game::Scripts::Managers {

// Starts the game when the game manager has initialized: shows the money, loads the level the
// record names and wires the settings window (or, without one, the haptic button).
class GameManagerEventBinding final : public KelvorCore::Scripts::IGameManagerEventBinder {
 public:
  void Bind(engine::Object& state) override;
};

}  // namespace Game::Scripts::Managers
