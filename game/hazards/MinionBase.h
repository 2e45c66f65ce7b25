#pragma once
// A soldier that dies on solid obstacles and hurts a boss it reaches.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"

namespace Game::Scripts::InGame {

class FormationTarget;

class MinionBase : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(MinionBase);

  engine::Ref<InGame::FormationTarget> formationTarget;
  InGame::FormationTarget* FormationTarget() const;

  void Kill();

 protected:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Game::Scripts::InGame
