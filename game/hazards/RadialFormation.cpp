/*
 * Computes the slot positions of a ring formation in the XZ plane, ring by ring from the first
 * outwards, with y at zero before noise is added.
 */
#include "game/hazards/RadialFormation.h"

#include <cmath>
#include <numbers>

#include "engine/data/ComponentRegistry.h"

namespace Game::Scripts::InGame {

KV_COMPONENT(RadialFormation, "RadialFormation", KV_BASE(FormationBase), KV_FIELD(_amount), KV_FIELD(_radius),
             KV_FIELD(_radiusGrowthMultiplier), KV_FIELD(_rotations), KV_FIELD(_rings), KV_FIELD(_ringOffset),
             KV_FIELD(_nthOffset))

std::vector<engine::Vector3> RadialFormation::EvaluatePoints() const {
  std::vector<engine::Vector3> points;
  // Integer division: 10 points on 3 rings give 3 each, 9 in all. The test avoids dividing by zero
  // rings.
  const int perRing = _rings == 0 ? 0 : _amount / _rings;
  float ringExtra = 0.0f;
  for (int i = 0; i < _rings; ++i) {
    for (int j = 0; j < perRing; ++j) {
      const float angle = static_cast<float>(j) * 2.0f * std::numbers::pi_v<float> * _rotations /
                              static_cast<float>(perRing) +
                          (i % 2 == 1 ? _nthOffset : 0.0f);
      // A non-zero growth multiplier widens the radius with each slot, which bends the ring into a
      // spiral.
      const float r = _radius + ringExtra + static_cast<float>(j) * _radiusGrowthMultiplier;
      engine::Vector3 p{std::cos(angle) * r, 0.0f, std::sin(angle) * r};
      // Noise goes in before Spread, so Spread scales it too.
      p += GetNoise(p);
      p *= Spread;
      points.push_back(p);
    }
    ringExtra += _ringOffset;
  }
  return points;
}

}  // namespace Game::Scripts::InGame
