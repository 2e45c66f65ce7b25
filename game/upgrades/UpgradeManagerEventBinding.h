#pragma once
#include "game/frame/IGameManagerEventBinder.h"

namespace Game::Scripts::Managers {

// Restores the saved upgrade levels whenever the upgrade manager is asked to load them (before
// each level load); the activation notification gets a handler that does nothing.
class UpgradeManagerEventBinding final : public KelvorCore::Scripts::IGameManagerEventBinder {
 public:
  void Bind(engine::Object& state) override;
};

}  // namespace Game::Scripts::Managers
