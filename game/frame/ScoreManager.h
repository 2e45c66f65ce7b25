#pragma once
// The player's money (the game score) for the whole run and the money earned in the current level
// (the level score). Every change is announced, so the money label and open shop popups follow.
// The money survives restarts through the progress record, copied in by the save rules.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/data/Registration.h"
#include "game/frame/EventArgs.h"
#include "game/frame/IInitializable.h"

namespace KelvorCore::Scripts {

class ScoreManager : public engine::Behaviour, public IInitializable {
 public:
  KV_COMPONENT_TYPE(ScoreManager);

  // Designer values the game does not use.
  bool startWithScore = false;
  int32_t scoreToStart = 0;

  void Initialize() override {}

  int32_t GameScore() const { return _gameScore; }
  int32_t LevelScore() const { return _levelScore; }

  void ResetLevelScore() { _levelScore = 0; }
  // Sets the money without a notification.
  void SetScore(int32_t value) { _gameScore = value; }
  // Adds `value` to both scores, then raises OnScoreIncreased and OnScoreIncreasedAction. Sums
  // beyond the 32-bit range stop at its end.
  void IncreaseScore(int32_t value);
  // Takes `value` from both scores, neither going below 0, then raises OnScoreDecreased and
  // OnScoreDecreasedAction.
  void DecreaseScore(int32_t value);

  EventHandler<> OnScoreIncreased;
  EventHandler<> OnScoreDecreased;
  engine::Event<> OnScoreIncreasedAction;
  engine::Event<> OnScoreDecreasedAction;

 private:
  int32_t _gameScore = 0;
  int32_t _levelScore = 0;
};

}  // namespace KelvorCore::Scripts
