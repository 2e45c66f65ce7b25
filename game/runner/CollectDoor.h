#pragma once
// A full-width door across the track that folds carried trays into the main tray as they pass,
// adding their values (isAddDoor) or subtracting them (never below 0); with triggerAll the first
// carried tray through sets off the merge of the whole column. Operators passing it are thrown.
#include "engine/core/Behaviour.h"
#include "engine/data/Registration.h"

namespace engine {
class Collider;
}

namespace Game::Scripts::InGame {

class CollectableStack;

class CollectDoor final : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(CollectDoor);

  bool triggerAll = false;
  bool isAddDoor = true;

  // A carried tray reached the door (loose trays pass untouched).
  void OnTriggered(CollectableStack& collectableStack);

 protected:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Game::Scripts::InGame
