#pragma once
// Builds the score tower when it starts: brickCount numbered bricks from initialScore in steps of
// multiplier along `direction`, coloured from the catalogue in cycling order, with a road piece
// after every meshColorCount bricks.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/AssetRef.h"
#include "engine/data/EnumNames.h"
#include "engine/data/Registration.h"
#include "engine/math/Vector3.h"
#include "game/hazards/ScoreBrickColorData.h"

namespace engine {
class Prefab;
class Transform;
}  // namespace engine

namespace Game::Scripts::InGame::Finish {

class ScoreBrick;

enum class ScoreDirection : uint8_t { X = 0, Y = 1, Z = 2 };
KV_ENUM_NAMES(ScoreDirection, X, Y, Z)

class ScoreBrickController : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(ScoreBrickController);

  // Designer values.
  float initialScore = 0.0f;
  float multiplier = 1.0f;
  engine::Ref<engine::Transform> initialTransform;
  float distanceWithTwoBrick = 1.0f;
  ScoreDirection direction = ScoreDirection::X;
  int32_t brickCount = 0;
  engine::PrefabRef<ScoreBrick> bluePrint;
  engine::AssetRef<ScoreBrickColorData> colorCatalog;
  int32_t meshColorCount = 8;
  engine::AssetRef<engine::Prefab> bonusRoadMesh;
  float distanceWithTwoRoadMesh = 1.0f;

  void AddBrick(int32_t targetCount);
  // Throw engine::ArgumentException for a direction outside the enumeration.
  engine::Vector3 AddDistance(engine::Vector3 p) const;
  engine::Vector3 AddDistanceRoadMesh(engine::Vector3 p) const;
  int RoadPieces() const { return _roadPieces; }

 protected:
  void Start() override;

 private:
  engine::Vector3 Advance(engine::Vector3 p, float distance) const;

  engine::Vector3 _currentPos;
  engine::Vector3 _currentRoadPos;
  float _currentScore = 0.0f;
  int32_t _colorCounter = 0;
  int _roadPieces = 0;
  ScoreBrickColorData _catalog;
};

}  // namespace Game::Scripts::InGame::Finish
