/*
 * Supplies the arithmetic and effects of a multiplying operator. GetOperationResult works out the
 * product without changing either tray, and Operate then writes it to the base tray alone.
 */
#include "game/runner/MultiplyOperator.h"

#include "engine/data/ComponentRegistry.h"
#include "game/runner/CollectableStack.h"
#include "game/runner/PlayFx.h"
#include "game/runner/SaturatingInt.h"

namespace Game::Scripts::InGame {

KV_COMPONENT(MultiplyOperator, "MultiplyOperator", KV_BASE(OperatorBase))

void MultiplyOperator::PlayCollectFx() { PlayFx::CollectStack(); }

void MultiplyOperator::OnOperationFinished() { PlayFx::OperatePositive(); }

void MultiplyOperator::Operate(CollectableStack& baseCollectable, CollectableStack& mergeCollectable) {
  baseCollectable.SetTotalValue(GetOperationResult(baseCollectable, mergeCollectable));
}

int32_t MultiplyOperator::GetOperationResult(const CollectableStack& baseCollectable,
                                  const CollectableStack& mergeCollectable) const {
  // Trays of 6 and 7 give 42; 100000 times 100000 does not fit in int32_t, so it is capped.
  return SaturatingInt::Multiply(baseCollectable.TotalValue, mergeCollectable.TotalValue);
}

}  // namespace Game::Scripts::InGame
