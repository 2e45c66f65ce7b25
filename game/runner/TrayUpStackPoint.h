#pragma once
// An anchor above the tray column that keeps to the runner's x; idle without a player.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"

namespace Game::Scripts::InGame {

class Player;

class TrayUpStackPoint : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(TrayUpStackPoint);

  engine::Ref<Player> player;
  float followSpeed = 1000.0f;  // world units per second
  bool isFirst = false;         // kept for layouts

 protected:
  void FixedUpdate() override;
};

}  // namespace Game::Scripts::InGame
