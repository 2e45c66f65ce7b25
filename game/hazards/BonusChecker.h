#pragma once
// The runner's sensor of the finish area's stages (the box placer looks for it).
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"

namespace Game::Scripts::InGame {
class Player;
}

namespace Game::Scripts::InGame::Finish {

class BonusChecker : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(BonusChecker);

  engine::Ref<InGame::Player> player;

  InGame::Player* Player() const;
  // A stack stopper reached the sensor; nothing follows from it in this game.
  void OnBonusStop() {}
};

}  // namespace Game::Scripts::InGame::Finish
