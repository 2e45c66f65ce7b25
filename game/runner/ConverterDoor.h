#pragma once
// A door that throws away every operator passing through it; trays pass unaffected.
#include "engine/core/Behaviour.h"
#include "engine/data/Registration.h"

namespace engine {
class Collider;
}

namespace Game::Scripts::InGame {

class CollectableStack;

class ConverterDoor final : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(ConverterDoor);

  void OnTriggered(CollectableStack& /*collectableStack*/) {}

 protected:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Game::Scripts::InGame
