/*
 * Builds the slot list of a rectangular formation, walking x in the outer loop and z in the inner
 * one, so slots come out one x column after another.
 */
#include "game/hazards/BoxFormation.h"

#include "engine/data/ComponentRegistry.h"

namespace Game::Scripts::InGame {

KV_COMPONENT(BoxFormation, "BoxFormation", KV_BASE(FormationBase), KV_FIELD(_unitWidth), KV_FIELD(_unitDepth),
             KV_FIELD(_hollow), KV_FIELD(_nthOffset))

std::vector<engine::Vector3> BoxFormation::EvaluatePoints() const {
  std::vector<engine::Vector3> points;
  const engine::Vector3 middle{static_cast<float>(_unitWidth) * 0.5f, 0.0f, static_cast<float>(_unitDepth) * 0.5f};
  for (int x = 0; x < _unitWidth; ++x) {
    for (int z = 0; z < _unitDepth; ++z) {
      // Hollow mode skips cells that touch no edge: a 5 x 5 grid keeps 16 of its 25 cells.
      if (_hollow && x != 0 && x != _unitWidth - 1 && z != 0 && z != _unitDepth - 1) continue;
      engine::Vector3 p = engine::Vector3{static_cast<float>(x) + (z % 2 == 1 ? _nthOffset : 0.0f), 0.0f,
                                          static_cast<float>(z)} -
                          middle;
      // Noise is added before scaling, so Spread stretches the noise along with the grid.
      p += GetNoise(p);
      p *= Spread;
      points.push_back(p);
    }
  }
  return points;
}

}  // namespace Game::Scripts::InGame
