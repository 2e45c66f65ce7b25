#pragma once
#include "engine/core/Behaviour.h"
#include "engine/data/Registration.h"
#include "game/frame/IInitializable.h"

namespace KelvorCore::Scripts {

// The root component of every level template. Level content may end the level through it; the
// game's own win and loss come from the player.
class LevelMono : public engine::Behaviour, public IInitializable {
 public:
  KV_COMPONENT_TYPE(LevelMono);

  void Initialize() override {}
  // The game manager's UI manager shows its win / fail screen (nothing without one).
  virtual void FireLevelWinCase();
  virtual void FireLevelFailCase();
};

}  // namespace KelvorCore::Scripts
