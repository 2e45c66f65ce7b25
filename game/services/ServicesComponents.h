#pragma once
namespace engine {
class ComponentRegistry;
}

namespace Game {

// Registers the presentation services (audio, haptics, the settings window) so data can name
// them.
void RegisterServicesComponents(engine::ComponentRegistry& registry);

}  // namespace Game
