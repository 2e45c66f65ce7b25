#pragma once
#include <memory>

#include "game/frame/BaseTransitions.h"
#include "game/frame/IState.h"

namespace Game::Scripts::Managers {

class GameManager;

// The game manager's states: FirstState (the default) and SecondState, with no transitions, so
// the machine stays in FirstState for the whole run.
class GameManagerTransitions final : public KelvorCore::Scripts::BaseTransitions<GameManager> {
 public:
  GameManagerTransitions(BuildKey key, GameManager& gameManager) : BaseTransitions(key, gameManager) {}

 protected:
  void InitStatesObjects() override;
  std::shared_ptr<KelvorCore::Scripts::IState> GetDefaultState() override { return _firstState; }

 private:
  std::shared_ptr<KelvorCore::Scripts::IState> _firstState;
  std::shared_ptr<KelvorCore::Scripts::IState> _secondState;
};

}  // namespace Game::Scripts::Managers
