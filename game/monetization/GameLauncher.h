#pragma once
// Whether the game is stopped for a full-screen ad. Main thread only.
namespace Game::GenericSystems::MonetizationSystems {

class GameLauncher {
 public:
  GameLauncher() = delete;

  static bool IsGamePaused() { return _isGamePaused; }
  // Stores the flag and returns it.
  static bool SetGameStatus(bool isPaused) {
    _isGamePaused = isPaused;
    return isPaused;
  }

 private:
  static inline bool _isGamePaused = false;
};

}  // namespace Game::GenericSystems::MonetizationSystems
