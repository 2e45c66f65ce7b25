#pragma once
// The registry of the rank ladder: blocks by value, in registration order (bottom to top), and
// the step between ranks. Rebuilt by the bonus trigger of each finish area.
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Game::Scripts::InGame::Finish {

class IRank;

class RankHelper {
 public:
  RankHelper() = delete;

  static float OffsetValue;

  // Registers the block under its RankValue unless a block already holds that value.
  static void AddRanker(IRank& rank);
  static void ClearRanks();
  // The block registered under exactly `key`; nullptr when none. Transient.
  static IRank* GetRank(float key);
  // The block for a score: the score rounded to the nearest multiple of OffsetValue (a tie rounds
  // down); failing that, the first block above the highest registered value not over the score
  // (so a skipped value gets its group's main block, a score above the ladder the top block and
  // one below it the lowest). nullptr only when no block is registered. Transient.
  static IRank* GetCurrentRank(float score);
  // The registered values in registration order.
  static std::vector<float> RankValues();

 private:
  static std::vector<std::pair<float, engine::Ref<engine::Behaviour>>>& Rankers();
  static IRank* Resolve(const engine::Ref<engine::Behaviour>& block);
};

}  // namespace Game::Scripts::InGame::Finish
