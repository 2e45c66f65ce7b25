/*
 * Logs which type of detector met the actor. Only the enter notification is overridden, so stay
 * and exit keep the base class's empty handlers.
 */
#include "game/modules/ExampleActor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"

namespace KelvorCore::GenericSystems {

// KV_BASE names InteractionActor, where the layerType field is registered.
KV_COMPONENT(ExampleActor, "ExampleActor", KV_BASE(InteractionActor))

void ExampleActor::OnInteractionEnter(DetectionType type, engine::GameObject* objectToBeSentToActor) {
  switch (type) {
    case DetectionType::Obstacle:
      engine::Log::Info("Obstacle Enter", objectToBeSentToActor);
      break;
    case DetectionType::Coin:
      engine::Log::Info("Coin Enter", objectToBeSentToActor);
      break;
  }
}

}  // namespace KelvorCore::GenericSystems
