/*
 * Registers the touch-input component types one by one with the registry passed in; the template
 * argument alone names the type, so adding a component to this list takes an include and a
 * Register line.
 */
#include "game/input/InputComponents.h"

#include "engine/data/ComponentRegistry.h"
#include "game/input/BasicInputManager.h"
#include "game/input/HorizontalRotateSwerveInputController.h"
#include "game/input/HorizontalSwerveInputController.h"
#include "game/input/InputManager.h"
#include "game/input/SwipeInputController.h"
#include "game/input/TestInput.h"

namespace Game {

void RegisterInputComponents(engine::ComponentRegistry& registry) {
  registry.Register<KelvorCore::Scripts::InputManager>();
  registry.Register<KelvorCore::Scripts::BasicInputManager>();
  registry.Register<KelvorCore::Scripts::HorizontalSwerveInputController>();
  registry.Register<KelvorCore::Scripts::HorizontalRotateSwerveInputController>();
  registry.Register<KelvorCore::Scripts::SwipeInputController>();
  registry.Register<KelvorCore::Scripts::TestInput>();
}

}  // namespace Game
