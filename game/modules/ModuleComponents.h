#pragma once
namespace engine {
class ComponentRegistry;
}

namespace Game {

// The framework modules' component types (interaction detection), for scenes and prefabs to name.
void RegisterModuleComponents(engine::ComponentRegistry& registry);

}  // namespace Game
