#pragma once
#include "game/frame/IState.h"

namespace Game::Scripts::Managers {

class GameManager;

// The game manager's second state; nothing leads to it and it does nothing.
class SecondState final : public KelvorCore::Scripts::IState {
 public:
  // The animation-parameter hash of "Idle".
  static const int Idle;

  // `gameManager` must outlive the state.
  explicit SecondState(GameManager& gameManager) : _baseGameManager(gameManager) {}

  void OnEnter() override {}
  void OnExit() override {}
  void Tick() override {}

 private:
  [[maybe_unused]] GameManager& _baseGameManager;
};

}  // namespace Game::Scripts::Managers
