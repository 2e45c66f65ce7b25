#pragma once
// A group of the rank ladder: pre-rank blocks bottom to top and the group's main block.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"

namespace Game::Scripts::InGame::Finish {

class PreRankBase;
class RankBase;

class RankRoot : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(RankRoot);

  std::vector<engine::Ref<PreRankBase>> preRankList;
  engine::Ref<RankBase> rankBase;

  // Numbers the group from `number` in steps of rankOffsetValue: the pre-ranks get number,
  // number + step, ...; one value is skipped before the main block; returns the next group's
  // start.
  float SetPreRankNumbers(float number, float rankOffsetValue);
};

}  // namespace Game::Scripts::InGame::Finish
