#pragma once
// The runner's sensor of the rank ladder, on the runner's holder: inactive until the bonus is
// prepared, then it rises with the money platform and lights the rank blocks it enters.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"

namespace Game::Scripts::InGame {
class Player;
}

namespace Game::Scripts::InGame::Finish {

class PlayerBonusCollider : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(PlayerBonusCollider);

  engine::Ref<InGame::Player> player;

  InGame::Player* TargetPlayer() const;
};

}  // namespace Game::Scripts::InGame::Finish
