/*
 * Creates the game manager's two states, both built on the object from Context(), which has to
 * outlive the first state.
 */
#include "game/frame/GameManagerTransitions.h"

#include "game/frame/FirstState.h"
#include "game/frame/SecondState.h"

namespace Game::Scripts::Managers {

void GameManagerTransitions::InitStatesObjects() {
  _firstState = std::make_shared<FirstState>(Context());
  _secondState = std::make_shared<SecondState>(Context());
}

}  // namespace Game::Scripts::Managers
