#pragma once
namespace engine {
class ComponentRegistry;
}

namespace Game {

// Registers the camera manager and its debug key so data can name them, and the manager's AI
// methods so its state graph can name them.
void RegisterCameraComponents(engine::ComponentRegistry& registry);

}  // namespace Game
