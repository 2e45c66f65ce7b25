#pragma once
#include "engine/core/Object.h"
#include "game/frame/IGameManagerEventBinder.h"

namespace Game::Scripts::Managers {

// Keeps the money label in step with the score manager.
class ScoreManagerEventBinding final : public KelvorCore::Scripts::IGameManagerEventBinder {
 public:
  void Bind(engine::Object& state) override;
};

}  // namespace Game::Scripts::Managers
