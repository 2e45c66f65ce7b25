#pragma once
namespace engine {
class ComponentRegistry;
}

namespace Game {

// Registers every component type of the game, subsystem by subsystem, so scenes, prefabs and
// levels can name them. Call once at start-up, after the engine's own components.
void RegisterGameComponents(engine::ComponentRegistry& registry);

}  // namespace Game
