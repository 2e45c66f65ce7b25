#include "engine/data/EngineComponents.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
  // One registry.Register<T>() per engine component type, grouped by module. None of the engine
  // modules declares KV_COMPONENT_TYPE on its components yet, so the list starts empty.
  (void)registry;
}

}  // namespace engine
