/*
 * Gives formation points a ground-plane offset: both horizontal axes get the same sample, so a
 * point shifts only along the x = z diagonal.
 */
#include "game/hazards/FormationBase.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/math/Mathf.h"

namespace Game::Scripts::InGame {

KV_COMPONENT(FormationBase, "FormationBase", KV_FIELD(_noise), KV_FIELD(Spread))

engine::Vector3 FormationBase::GetNoise(engine::Vector3 pos) const {
  const float n = engine::Mathf::PerlinNoise(pos.x * _noise, pos.z * _noise);
  return {n, 0.0f, n};
}

}  // namespace Game::Scripts::InGame
