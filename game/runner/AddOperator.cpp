/*
 * Supplies the addition case of OperatorBase: Operate changes the main tray's total, while
 * GetOperationResult only computes the sum and leaves both trays as they are.
 */
#include "game/runner/AddOperator.h"

#include "engine/data/ComponentRegistry.h"
#include "game/runner/CollectableStack.h"
#include "game/runner/PlayFx.h"
#include "game/runner/SaturatingInt.h"

namespace Game::Scripts::InGame {

KV_COMPONENT(AddOperator, "AddOperator", KV_BASE(OperatorBase))

void AddOperator::PlayCollectFx() { PlayFx::CollectStack(); }

void AddOperator::OnOperationFinished() { PlayFx::OperatePositive(); }

void AddOperator::Operate(CollectableStack& baseCollectable, CollectableStack& mergeCollectable) {
  baseCollectable.IncreaseTotalValue(mergeCollectable.TotalValue);
}

int32_t AddOperator::GetOperationResult(const CollectableStack& baseCollectable,
                                  const CollectableStack& mergeCollectable) const {
  // Goes through SaturatingInt because a plain + on two int32_t values is undefined when it
  // overflows.
  return SaturatingInt::Add(baseCollectable.TotalValue, mergeCollectable.TotalValue);
}

}  // namespace Game::Scripts::InGame
