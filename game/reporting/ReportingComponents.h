#pragma once
namespace engine {
class ComponentRegistry;
}

namespace Game {

// Registers the reporters' scene component (KelvorPlatformManager) so data can name it.
void RegisterReportingComponents(engine::ComponentRegistry& registry);

}  // namespace Game
