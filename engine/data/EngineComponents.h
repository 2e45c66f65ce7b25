#pragma once
// The engine's list of component types that data may name. Each engine module whose components
// declare KV_COMPONENT_TYPE adds them to RegisterEngineComponents (EngineComponents.cpp); the
// game keeps its own list. Executables call both at start-up, before any data is loaded.
#include "engine/data/ComponentRegistry.h"

namespace engine {

// Idempotent.
void RegisterEngineComponents(ComponentRegistry& registry = ComponentRegistry::Global());

}  // namespace engine
