#pragma once
namespace engine {
class ComponentRegistry;
}

namespace Game {

// The ads and reward component types, for scenes and prefabs to name.
void RegisterMonetizationComponents(engine::ComponentRegistry& registry);

}  // namespace Game
