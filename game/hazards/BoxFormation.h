#pragma once
// Slots on a width x depth grid centred on the army, optionally only its border, with every odd
// row shifted along x by _nthOffset.
#include "game/hazards/FormationBase.h"

namespace Game::Scripts::InGame {

class BoxFormation : public FormationBase {
 public:
  KV_COMPONENT_TYPE(BoxFormation);

  int _unitWidth = 5;
  int _unitDepth = 5;
  bool _hollow = false;
  float _nthOffset = 0.0f;

  std::vector<engine::Vector3> EvaluatePoints() const override;
};

}  // namespace Game::Scripts::InGame
