/*
 * Subtracts the second tray's value from the first one's and plays the negative effects. Operate
 * changes the base tray, while GetOperationResult only works out the number and leaves both trays
 * untouched.
 */
#include "game/runner/RemoveOperator.h"

#include <algorithm>
#include <cstdint>

#include "engine/data/ComponentRegistry.h"
#include "game/runner/CollectableStack.h"
#include "game/runner/PlayFx.h"
#include "game/runner/SaturatingInt.h"

namespace Game::Scripts::InGame {

KV_COMPONENT(RemoveOperator, "RemoveOperator", KV_BASE(OperatorBase))

void RemoveOperator::PlayCollectFx() { PlayFx::CollectStackNegative(); }

void RemoveOperator::OnOperationFinished() { PlayFx::OperateNegative(); }

void RemoveOperator::Operate(CollectableStack& baseCollectable, CollectableStack& mergeCollectable) {
  baseCollectable.DecreaseTotalValue(mergeCollectable.TotalValue);
}

int32_t RemoveOperator::GetOperationResult(const CollectableStack& baseCollectable,
                                  const CollectableStack& mergeCollectable) const {
  // Widened before the minus sign, since negating the lowest int32_t would overflow. Trays of 30
  // and 12 give 18; 12 and 30 give -18, which becomes 0.
  return std::max(SaturatingInt::Add(baseCollectable.TotalValue, -static_cast<int64_t>(mergeCollectable.TotalValue)), 0);
}

}  // namespace Game::Scripts::InGame
