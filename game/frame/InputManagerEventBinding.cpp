/*
 * Reaches the input manager through the game manager given to Bind and subscribes an empty handler
 * to each of its three touch events.
 */
#include "game/frame/InputManagerEventBinding.h"

#include "game/frame/GameManager.h"
#include "game/input/InputManager.h"

namespace Game::Scripts::Managers {

void InputManagerEventBinding::Bind(engine::Object& state) {
  auto* gameManager = dynamic_cast<GameManager*>(&state);
  if (gameManager == nullptr) return;
  KelvorCore::Scripts::InputManager* input = gameManager->GetInputManager();
  if (input == nullptr) return;
  using Args = KelvorCore::Scripts::TouchEventArgs;
  // The handlers capture nothing, so they hold no pointer that could outlive the managers.
  input->OnStartTouch.Subscribe([](engine::Object&, const Args&) {});
  input->OnEndTouch.Subscribe([](engine::Object&, const Args&) {});
  input->OnPerformingTouch.Subscribe([](engine::Object&, const Args&) {});
}

}  // namespace Game::Scripts::Managers
