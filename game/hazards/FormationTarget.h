#pragma once
// One soldier of a formation: walks every frame toward its slot (FollowPos) at moveSpeed.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"
#include "engine/math/Vector3.h"

namespace Game::Scripts::InGame {

class ArmyBase;

class FormationTarget : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(FormationTarget);

  float moveSpeed = 8.0f;
  float MoveSpeed() const { return moveSpeed; }

  engine::Vector3 FollowPos;
  int FollowIndex = 0;
  bool UpdateFormationPosition = true;
  bool CanMove = true;
  engine::Ref<ArmyBase> Army;

  // Leaves the army and is destroyed.
  void Kill();

 protected:
  void Update() override;
};

}  // namespace Game::Scripts::InGame
