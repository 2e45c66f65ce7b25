/*
 * Fills two separate registries: the given one with both component types, and the static
 * AIClassRegistry with AITest alone.
 */
#include "game/ai/AiComponents.h"

#include "engine/data/ComponentRegistry.h"
#include "game/ai/AIClassRegistry.h"
#include "game/ai/AIController.h"
#include "game/ai/AITest.h"

namespace Game {

void RegisterAiComponents(engine::ComponentRegistry& registry) {
  registry.Register<KelvorCore::Scripts::AIController>();
  registry.Register<KelvorCore::Scripts::AITest>();
  KelvorCore::Scripts::AIClassRegistry::Register<KelvorCore::Scripts::AITest>();
}

}  // namespace Game
