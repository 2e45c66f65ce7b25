#pragma once
namespace engine {
class ComponentRegistry;
}

namespace Game {

// Registers the touch-input components (input manager, basic input manager) so data can name
// them.
void RegisterInputComponents(engine::ComponentRegistry& registry);

}  // namespace Game
