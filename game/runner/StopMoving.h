#pragma once
// A track trigger that halts the runner: forward motion stops when the runner enters it and
// resumes only through PlayerHolder::StartMoving (the revive) or another mover.
#include "engine/core/Behaviour.h"
#include "engine/data/Registration.h"

namespace Game::Scripts::InGame {

class StopMoving : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(StopMoving);

 protected:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Game::Scripts::InGame
