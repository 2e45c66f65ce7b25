/*
 * Hands out consecutive rank values to the blocks of one group, so that groups can be chained by
 * passing each result to the next call.
 */
#include "game/hazards/RankRoot.h"

#include "engine/data/ComponentRegistry.h"
#include "game/hazards/PreRankBase.h"
#include "game/hazards/RankBase.h"

namespace Game::Scripts::InGame::Finish {

KV_COMPONENT(RankRoot, "RankRoot", KV_FIELD(preRankList), KV_FIELD(rankBase))

float RankRoot::SetPreRankNumbers(float number, float rankOffsetValue) {
  for (const engine::Ref<PreRankBase>& ref : preRankList) {
    if (PreRankBase* block = ref.get()) block->SetRank(number);
    // Advances for an empty entry too, leaving a gap in the values.
    number += rankOffsetValue;
  }
  number += rankOffsetValue;
  // From 0 in steps of 0.5, three pre-ranks get 0, 0.5 and 1, this block gets 2, and 2.5 is
  // returned.
  if (RankBase* main = rankBase.get()) main->SetRank(number);
  return number + rankOffsetValue;
}

}  // namespace Game::Scripts::InGame::Finish
