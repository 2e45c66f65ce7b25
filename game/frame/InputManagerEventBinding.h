#pragma once
#include "engine/core/Object.h"
#include "game/frame/IGameManagerEventBinder.h"

namespace Game::Scripts::Managers {

// Marks where the game reacts to the input manager's touch notifications; the reactions do
// nothing yet.
class InputManagerEventBinding final : public KelvorCore::Scripts::IGameManagerEventBinder {
 public:
  void Bind(engine::Object& state) override;
};

}  // namespace Game::Scripts::Managers
