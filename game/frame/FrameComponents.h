#pragma once
namespace engine {
class ComponentRegistry;
}

namespace Game {

// Registers the game frame's components (managers, levels, UI screens) so data can name them.
void RegisterFrameComponents(engine::ComponentRegistry& registry);

}  // namespace Game
