/*
 * Declares the call that adds the popup components to a registry.
 */
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Game {
void RegisterPopupComponents(engine::ComponentRegistry& registry);
}
