#pragma once
namespace engine {
class ComponentRegistry;
}

namespace Game {

// The idle zones' component types, for scenes and prefabs to name.
void RegisterZoneComponents(engine::ComponentRegistry& registry);

}  // namespace Game
