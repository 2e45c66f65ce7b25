#pragma once
// Slots on rings around the army: _amount points shared evenly by _rings rings (the remainder
// dropped), each ring _ringOffset further out, odd rings turned by _nthOffset radians.
#include "game/hazards/FormationBase.h"

namespace Game::Scripts::InGame {

class RadialFormation : public FormationBase {
 public:
  KV_COMPONENT_TYPE(RadialFormation);

  int _amount = 10;
  float _radius = 1.0f;
  float _radiusGrowthMultiplier = 0.0f;
  float _rotations = 1.0f;
  int _rings = 1;
  float _ringOffset = 1.0f;
  float _nthOffset = 0.0f;

  std::vector<engine::Vector3> EvaluatePoints() const override;
};

}  // namespace Game::Scripts::InGame
