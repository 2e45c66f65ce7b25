#pragma once
// Moves its object back and forth forever: out along moveDir by moveDistance, then back, each
// leg taking `duration` seconds. The targets come from the world position and are written as
// local positions, so a mover sits at the top of the level or under an untransformed node.
#include "engine/core/Behaviour.h"
#include "engine/data/Registration.h"
#include "engine/math/Ease.h"
#include "engine/math/Vector3.h"

namespace Game::Scripts::InGame {

class Mover : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(Mover);

  // Designer values.
  engine::Ease reachEase = engine::Ease::Linear;
  float duration = 1.0f;  // seconds per leg
  engine::Vector3 moveDir{1.0f, 0.0f, 0.0f};
  float moveDistance = 5.0f;

  void Move();

 protected:
  void Start() override;
};

}  // namespace Game::Scripts::InGame
