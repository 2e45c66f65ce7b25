#pragma once
#include "engine/core/Object.h"
#include "game/frame/IGameManagerEventBinder.h"

namespace Game::Scripts::Managers {

// Connects the UI manager's notifications: next and restart reload behind the fade, a win or fail
// reports to the publisher and applies the save rules, another panel takes the input, the haptic
// button flips haptics.
class UIManagerEventBinding final : public KelvorCore::Scripts::IGameManagerEventBinder {
 public:
  void Bind(engine::Object& state) override;
};

}  // namespace Game::Scripts::Managers
