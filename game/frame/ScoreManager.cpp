/*
 * Changes both scores first and raises the events afterwards, so a handler that reads either score
 * sees the new total.
 */
#include "game/frame/ScoreManager.h"

#include <algorithm>
#include <limits>

#include "engine/data/ComponentRegistry.h"

namespace KelvorCore::Scripts {
namespace {

// Callers add or subtract in 64 bits, where two 32-bit values can't overflow, and narrow the
// result here: 2147483647 + 1 stays 2147483647.
int32_t Saturated(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace

KV_COMPONENT(ScoreManager, "ScoreManager", KV_FIELD(startWithScore), KV_FIELD(scoreToStart), KV_METHOD(IncreaseScore))

void ScoreManager::IncreaseScore(int32_t value) {
  _gameScore = Saturated(int64_t{_gameScore} + value);
  _levelScore = Saturated(int64_t{_levelScore} + value);
  OnScoreIncreased.Raise(*this, EventArgs::Empty);
  OnScoreIncreasedAction.Raise();
}

void ScoreManager::DecreaseScore(int32_t value) {
  // Each score stops at 0 separately: taking 30 from a game score of 100 and a level score of 20
  // leaves 70 and 0.
  _gameScore = std::max<int32_t>(Saturated(int64_t{_gameScore} - value), 0);
  _levelScore = std::max<int32_t>(Saturated(int64_t{_levelScore} - value), 0);
  OnScoreDecreased.Raise(*this, EventArgs::Empty);
  OnScoreDecreasedAction.Raise();
}

}  // namespace KelvorCore::Scripts
