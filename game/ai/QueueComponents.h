#pragma once
namespace engine {
class ComponentRegistry;
}

namespace Game {

// The queue followers' component types, for scenes and prefabs to name.
void RegisterQueueComponents(engine::ComponentRegistry& registry);

}  // namespace Game
