#pragma once
// Ends the running level as a win or a loss from a debug key or the command line, through the
// level as level content would, while the game has no hazards of its own to end it.
namespace Game::Scripts::Managers {

class DebugLevelResult {
 public:
  enum class Result { Win, Fail };

  DebugLevelResult() = delete;

  // A level has been started by its first touch and shows no result yet.
  static bool CanFinish();
  // Shows the win or the fail screen (the save rules and analytics follow as for a real end).
  // Does nothing and returns false unless CanFinish().
  static bool Finish(Result result);
};

}  // namespace Game::Scripts::Managers
