#include "game/input/InputComponents.h"

#include "engine/data/ComponentRegistry.h"
#include "game/input/BasicInputManager.h"
#include "game/input/InputManager.h"

namespace Game {

void RegisterInputComponents(engine::ComponentRegistry& registry) {
  registry.Register<KelvorCore::Scripts::InputManager>();
  registry.Register<KelvorCore::Scripts::BasicInputManager>();
}

}  // namespace Game
