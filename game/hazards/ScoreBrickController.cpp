/*
 * Lays out a row of scored bricks and road pieces along one axis. Start publishes the tower's
 * settings through BrickHelper, loads the colours, resets the running position and score, and then
 * calls AddBrick. AddBrick carries those running values forward, so a further call continues the
 * row where the last one ended.
 */
#include "game/hazards/ScoreBrickController.h"

#include <string>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Instantiate.h"
#include "game/hazards/BrickHelper.h"
#include "game/hazards/ScoreBrick.h"

namespace Game::Scripts::InGame::Finish {

KV_COMPONENT(ScoreBrickController, "ScoreBrickController", KV_FIELD(initialScore), KV_FIELD(multiplier),
             KV_FIELD(initialTransform), KV_FIELD(distanceWithTwoBrick), KV_FIELD(direction), KV_FIELD(brickCount),
             KV_FIELD(bluePrint), KV_FIELD(colorCatalog), KV_FIELD(meshColorCount), KV_FIELD(bonusRoadMesh),
             KV_FIELD(distanceWithTwoRoadMesh))

void ScoreBrickController::Start() {
  BrickHelper::BrickController = this;
  // Must precede AddBrick, since each brick registers itself with BrickHelper in Init and would
  // otherwise be cleared again.
  BrickHelper::ClearAll();
  BrickHelper::ScoreMultiplier = multiplier;
  BrickHelper::BrickHeight = distanceWithTwoBrick;
  engine::Transform* first = initialTransform.get();
  // BrickHelper gets a world position, while the running position below is local to the parent.
  BrickHelper::InitialPos = first == nullptr ? transform().position() : first->position();
  if (auto catalog = ScoreBrickColorData::Load(colorCatalog)) {
    _catalog = catalog.value();
  } else {
    // Building goes on without a catalogue: its list stays empty and GetOrderedColor then gives
    // white.
    engine::Log::Error("ScoreBrickController: " + catalog.ErrorText(), this);
  }
  _catalog.Init();
  _colorCounter = 0;
  _currentRoadPos = engine::Vector3::zero();
  _currentPos = first == nullptr ? engine::Vector3::zero() : first->localPosition();
  _currentScore = initialScore;
  AddBrick(brickCount);
}

// A zero or negative count adds nothing. A missing template or a failed brick ends the call, and
// the bricks made so far remain.
void ScoreBrickController::AddBrick(int32_t targetCount) {
  for (int32_t i = 0; i < targetCount; ++i) {
    if (bluePrint.empty()) {
      engine::Log::Error("ScoreBrickController: no brick template (bluePrint)", this);
      return;
    }
    auto made = engine::Instantiate(bluePrint, transform().position(), transform().rotation(), &transform());
    if (!made) {
      engine::Log::Error("ScoreBrickController: a brick could not be created: " + made.ErrorText(), this);
      return;
    }
    ScoreBrick& brick = *made.value();
    // Replaces the controller's own position, used for creation, with the brick's place in the
    // row.
    brick.transform().SetLocalPosition(_currentPos);
    brick.Init(_currentScore, _catalog.GetOrderedColor(), false);
    _currentPos = AddDistance(_currentPos);
    _currentScore += multiplier;
    // With a meshColorCount of 8, 20 bricks complete two groups and leave the counter at 4 for the
    // next call. A count of zero is not matched, because the counter is raised before the
    // comparison.
    if (++_colorCounter == meshColorCount) {
      if (!bonusRoadMesh.empty()) {
        auto road = engine::Instantiate(bonusRoadMesh, transform().position(), transform().rotation(), &transform());
        if (road) road.value()->transform().SetLocalPosition(_currentRoadPos);
      }
      // The count and the road position advance even if no piece was created, so later pieces keep
      // their spacing.
      ++_roadPieces;
      _currentRoadPos = AddDistanceRoadMesh(_currentRoadPos);
      _colorCounter = 0;
    }
  }
}

// Works on its own copy of the point and moves just the chosen axis, so the other two coordinates
// carry over from brick to brick.
engine::Vector3 ScoreBrickController::Advance(engine::Vector3 p, float distance) const {
  switch (direction) {
    case ScoreDirection::X:
      p.x += distance;
      return p;
    case ScoreDirection::Y:
      p.y += distance;
      return p;
    case ScoreDirection::Z:
      p.z += distance;
      return p;
  }
  // Reached when the stored value is none of the three axes, such as 3 cast to ScoreDirection.
  throw engine::ArgumentException("ScoreBrickController: direction " + std::to_string(static_cast<int>(direction)) +
                                  " is not an axis");
}

engine::Vector3 ScoreBrickController::AddDistance(engine::Vector3 p) const { return Advance(p, distanceWithTwoBrick); }
engine::Vector3 ScoreBrickController::AddDistanceRoadMesh(engine::Vector3 p) const {
  return Advance(p, distanceWithTwoRoadMesh);
}

}  // namespace Game::Scripts::InGame::Finish
