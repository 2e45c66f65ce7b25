#pragma once
namespace engine {
class ComponentRegistry;
}

namespace Game {

// The upgrade system's component types, for scenes and prefabs to name.
void RegisterUpgradeComponents(engine::ComponentRegistry& registry);

}  // namespace Game
