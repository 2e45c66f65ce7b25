#pragma once
// An auxiliary anchor of the runner (pop-up numbers, effects) that keeps to the runner's x.
// Without a designer-set player it follows the registered runner.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"

namespace Game::Scripts::InGame {

class Player;

class CollectablePoint : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(CollectablePoint);

  engine::Ref<Player> player;
  float followSpeed = 1000.0f;  // world units per second
  bool isFirst = false;         // kept for layouts

 protected:
  void FixedUpdate() override;
};

}  // namespace Game::Scripts::InGame
