#pragma once
namespace engine {
class ComponentRegistry;
}

namespace Game {

// The coin burst's and the object pool's component types, for scenes and prefabs to name.
void RegisterCoinComponents(engine::ComponentRegistry& registry);

}  // namespace Game
