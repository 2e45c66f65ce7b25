/*
 * Keeps one shared list of score and brick pairs and answers lookups by score or by height. Bricks
 * enter through AddBrick, GetBrick may ask the controller for more of them, and ClearAll empties
 * the list but leaves the other static values as they are.
 */
#include "game/hazards/BrickHelper.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/hazards/IBrick.h"
#include "game/hazards/ScoreBrickController.h"

namespace Game::Scripts::InGame::Finish {

float BrickHelper::ScoreMultiplier = 0.0f;
float BrickHelper::BrickHeight = 0.0f;
engine::Vector3 BrickHelper::InitialPos;
engine::Ref<ScoreBrickController> BrickHelper::BrickController;

std::vector<std::pair<float, engine::Ref<engine::Behaviour>>>& BrickHelper::Bricks() {
  // Built on the first call, so the list exists however early a caller reaches it.
  static std::vector<std::pair<float, engine::Ref<engine::Behaviour>>> bricks;
  return bricks;
}

size_t BrickHelper::Count() { return Bricks().size(); }

IBrick* BrickHelper::Find(float score) {
  for (const auto& [key, brick] : Bricks()) {
    if (key == score) return dynamic_cast<IBrick*>(brick.get());
  }
  return nullptr;
}

void BrickHelper::AddBrick(IBrick& brick) {
  const float score = brick.Score();
  for (const auto& entry : Bricks()) {
    if (entry.first == score) return;
  }
  Bricks().emplace_back(score, engine::Ref<engine::Behaviour>(brick.AsBehaviour()));
}

void BrickHelper::ClearAll() { Bricks().clear(); }

IBrick* BrickHelper::GetBrick(float targetScore) {
  if (Find(targetScore) == nullptr) {
    // Takes the first registered score at or above the target, not the nearest: with 1.0, 1.2 and
    // 1.4 registered in that order, 1.1 becomes 1.2. If none is high enough the target keeps its
    // value.
    for (const auto& entry : Bricks()) {
      if (entry.first >= targetScore) {
        targetScore = entry.first;
        break;
      }
    }
  }
  // The cap of three rounds ends the loop even if the controller never registers the wanted score.
  for (int grown = 0; Find(targetScore) == nullptr && grown < 3; ++grown) {
    ScoreBrickController* controller = BrickController.get();
    if (controller == nullptr) break;
    controller->AddBrick(static_cast<int32_t>(Bricks().size() * 2));
  }
  return Find(targetScore);
}

IBrick* BrickHelper::GetBrickWithUnderYPos(float targetY) {
  engine::Log::Info("BrickHelper: " + std::to_string(Bricks().size()) + " bricks");
  for (const auto& [score, ref] : Bricks()) {
    auto* brick = dynamic_cast<IBrick*>(ref.get());
    if (brick == nullptr) continue;
    // A brick at height 12 against targetY 8 gives 4 and is returned; bricks below targetY give
    // negative numbers and pass too.
    const float above = brick->GetTransform().position().y - targetY;
    engine::Log::Info("BrickHelper: " + std::to_string(above), &brick->AsBehaviour());
    if (above <= 5.0f) return brick;
  }
  return nullptr;
}

}  // namespace Game::Scripts::InGame::Finish
