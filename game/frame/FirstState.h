#pragma once
#include "game/frame/IState.h"

namespace Game::Scripts::Managers {

class GameManager;

// The game manager's default state. The level flow runs on notifications, so it does nothing.
class FirstState final : public KelvorCore::Scripts::IState {
 public:
  // `gameManager` must outlive the state.
  explicit FirstState(GameManager& gameManager) : _baseGameManager(gameManager) {}

  void OnEnter() override {}
  void OnExit() override {}
  void Tick() override {}

 private:
  [[maybe_unused]] GameManager& _baseGameManager;
};

}  // namespace Game::Scripts::Managers
