#pragma once
namespace engine {
class ComponentRegistry;
}

namespace Game {

// The runner's component types: the player and its holder, forward motion, trays and their
// slots, the StopMoving trigger and the effects hooks. Also names the runner's physics layers.
void RegisterRunnerComponents(engine::ComponentRegistry& registry);

}  // namespace Game
