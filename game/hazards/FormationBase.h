#pragma once
// A point generator for a formation: slot offsets relative to the army, with optional Perlin
// noise and a spread applied to every point.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/data/Registration.h"
#include "engine/math/Vector3.h"

namespace Game::Scripts::InGame {

class FormationBase : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(FormationBase);

  float _noise = 0.0f;  // Perlin noise frequency; 0 for none
  float Spread = 1.0f;

  // The slot offsets in slot order.
  virtual std::vector<engine::Vector3> EvaluatePoints() const { return {}; }
  // (n, 0, n) with n the 2-D Perlin noise at (x, z) times the noise frequency.
  engine::Vector3 GetNoise(engine::Vector3 pos) const;
};

}  // namespace Game::Scripts::InGame
