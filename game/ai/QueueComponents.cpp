/*
 * Registers five component types; AIQueueCustomer.h is the only header included here to declare
 * them, so it must keep bringing in the other four.
 */
#include "game/ai/QueueComponents.h"

#include "engine/data/ComponentRegistry.h"
#include "game/ai/AIQueueCustomer.h"

namespace Game {

void RegisterQueueComponents(engine::ComponentRegistry& registry) {
  using namespace KelvorCore::Scripts;
  registry.Register<AIQueueObject>();
  registry.Register<AIAgentMover>();
  registry.Register<AIInteractionHandler>();
  registry.Register<AIQueueFollower>();
  registry.Register<AIQueueCustomer>();
}

}  // namespace Game
