#pragma once
// A track machine with a trigger volume that hears trays entering and leaving it, loose and
// carried alike. The base does nothing with them; machines override what they need.
#include "engine/core/Behaviour.h"
#include "engine/data/Registration.h"

namespace engine {
class Collider;
}

namespace Game::Scripts::InGame {

class CollectableStack;

class MachineBase : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(MachineBase);

  virtual void OnTrayStackEnter(CollectableStack& /*collectableStack*/) {}
  virtual void OnTrayStackExit(CollectableStack& /*collectableStack*/) {}

 protected:
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace Game::Scripts::InGame
