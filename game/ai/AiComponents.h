#pragma once
namespace engine {
class ComponentRegistry;
}

namespace Game {

// Registers the AI controller and its test aid so data can name them, and the test aid's AI
// methods so graphs can name them.
void RegisterAiComponents(engine::ComponentRegistry& registry);

}  // namespace Game
