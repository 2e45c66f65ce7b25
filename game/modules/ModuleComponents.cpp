/*
 * Enters the interaction components in the registry the caller passes, and keeps nothing itself.
 * The types come from the included headers.
 */
#include "game/modules/ModuleComponents.h"

#include "engine/data/ComponentRegistry.h"
#include "game/modules/DetectorFlash.h"
#include "game/modules/ExampleActor.h"
#include "game/modules/ExampleKelvorBounds.h"
#include "game/modules/InteractionDetector.h"
#include "game/modules/InteractionManager.h"

namespace Game {

void RegisterModuleComponents(engine::ComponentRegistry& registry) {
  // InteractionDetector names KelvorBounds as its base in KV_BASE; the base is entered ahead of
  // it.
  registry.Register<KelvorCore::GenericSystems::KelvorBounds>();
  registry.Register<KelvorCore::GenericSystems::InteractionActor>();
  registry.Register<KelvorCore::GenericSystems::InteractionDetector>();
  registry.Register<KelvorCore::GenericSystems::InteractionManager>();
  registry.Register<KelvorCore::GenericSystems::ExampleActor>();
  registry.Register<KelvorCore::GenericSystems::ExampleKelvorBounds>();
  registry.Register<KelvorCore::GenericSystems::DetectorFlash>();
}

}  // namespace Game
