#pragma once
namespace engine {
class ComponentRegistry;
}

namespace Game {

// The hazards' component types: obstacles, walls, track gaps, enemies and the finish area.
void RegisterHazardComponents(engine::ComponentRegistry& registry);

}  // namespace Game
