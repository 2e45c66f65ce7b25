/*
 * Keeps one process-wide list of rank values and their blocks, and turns a score into a block.
 * Lookups compare floats exactly, so keys must come from the same step as the registered values.
 */
#include "game/hazards/RankHelper.h"

#include <cmath>

#include "game/hazards/IRank.h"

namespace Game::Scripts::InGame::Finish {

float RankHelper::OffsetValue = 0.5f;

std::vector<std::pair<float, engine::Ref<engine::Behaviour>>>& RankHelper::Rankers() {
  static std::vector<std::pair<float, engine::Ref<engine::Behaviour>>> rankers;
  return rankers;
}

// Yields nullptr when the reference is empty or the behaviour is not an IRank.
IRank* RankHelper::Resolve(const engine::Ref<engine::Behaviour>& block) { return dynamic_cast<IRank*>(block.get()); }

void RankHelper::AddRanker(IRank& rank) {
  const float value = rank.RankValue();
  for (const auto& [key, block] : Rankers()) {
    if (key == value) return;
  }
  Rankers().emplace_back(value, engine::Ref<engine::Behaviour>(rank.AsBehaviour()));
}

void RankHelper::ClearRanks() { Rankers().clear(); }

IRank* RankHelper::GetRank(float key) {
  for (const auto& [value, block] : Rankers()) {
    if (value == key) return Resolve(block);
  }
  return nullptr;
}

std::vector<float> RankHelper::RankValues() {
  std::vector<float> values;
  for (const auto& entry : Rankers()) values.push_back(entry.first);
  return values;
}

IRank* RankHelper::GetCurrentRank(float score) {
  const auto& rankers = Rankers();
  if (rankers.empty()) return nullptr;
  const float r = std::fmod(score, OffsetValue);
  // With a step of 0.5, a score of 2.3 leaves 0.3, more than the 0.2 to the next multiple, and
  // becomes 2.5; 2.25 ties and becomes 2.
  float key = score + (r > OffsetValue - r ? OffsetValue - r : -r);
  if (IRank* exact = GetRank(key)) return exact;
  // Takes the last match, so it relies on ascending registration. With 0, 0.5, 1 and 2 registered,
  // 1.4 rounds to the absent 1.5, falls back to 1 here and resolves to 2 below.
  for (const auto& [value, block] : rankers) {
    if (value <= score) key = value;
  }
  for (const auto& [value, block] : rankers) {
    if (value > key) return Resolve(block);
  }
  return GetRank(key);
}

}  // namespace Game::Scripts::InGame::Finish
