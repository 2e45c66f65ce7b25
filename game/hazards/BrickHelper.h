#pragma once
// The registry of the score tower: bricks by score in registration order, the tower's step and
// brick height, and its controller (grown on demand by GetBrick).
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace Game::Scripts::InGame::Finish {

class IBrick;
class ScoreBrickController;

class BrickHelper {
 public:
  BrickHelper() = delete;

  static float ScoreMultiplier;
  static float BrickHeight;
  static engine::Vector3 InitialPos;
  static engine::Ref<ScoreBrickController> BrickController;

  // Registers the brick under its score unless one already holds it.
  static void AddBrick(IBrick& brick);
  static void ClearAll();
  // The brick of exactly `targetScore`, else of the first registered score above it; the tower
  // grows (twice its size, at most three times) while none holds the score. nullptr when none.
  static IBrick* GetBrick(float targetScore);
  // The first brick, in registration order, whose height less targetY is at most 5.
  static IBrick* GetBrickWithUnderYPos(float targetY);
  static size_t Count();

 private:
  static std::vector<std::pair<float, engine::Ref<engine::Behaviour>>>& Bricks();
  static IBrick* Find(float score);
};

}  // namespace Game::Scripts::InGame::Finish
