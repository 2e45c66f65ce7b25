#pragma once
#include "engine/core/Event.h"
#include "engine/data/Registration.h"
#include "game/frame/BaseUIManager.h"

namespace KelvorCore::GenericSystems {
class StartUpgradeManager;
}  // namespace KelvorCore::GenericSystems

namespace Game::Scripts::InGame {
class Player;
}

namespace Game::Scripts::Managers {

// This game's UI manager: the first touch of a level starts the run once.
class UIManager final : public KelvorCore::Scripts::BaseUIManager {
 public:
  KV_COMPONENT_TYPE(UIManager);

  // The level has been started by its first touch; reset after every level load.
  bool isGameStarted = false;

  // Raised when the run starts, after the publisher's level-started event.
  engine::Event<> OnStartGame;

  // Called by the level at its first touch.
  void OnLevelStartedButton() { LevelStarted(); }
  void LevelStarted() override;
  // Once per level: the publisher's level-started event with the level's number, then
  // OnStartGame, then the runner's OnGameStarted, and the start-upgrade panel closes.
  void StartGame();
  // The registered runner and start-upgrade panel (nullptr when absent). Transient.
  InGame::Player* Player() const;
  KelvorCore::GenericSystems::StartUpgradeManager* StartUpgradeManager() const;
  // Hides the haptic button; for the win panel's own bindings.
  void WinCase();
};

}  // namespace Game::Scripts::Managers
