/*
 * Divides one tray's total by another's and plays the negative effects for collecting and
 * operating. GetOperationResult computes without changing either tray, and Operate stores its
 * answer in the base tray.
 */
#include "game/runner/DivideOperator.h"

#include <cmath>

#include "engine/data/ComponentRegistry.h"
#include "game/runner/CollectableStack.h"
#include "game/runner/PlayFx.h"
#include "game/runner/SaturatingInt.h"

namespace Game::Scripts::InGame {

KV_COMPONENT(DivideOperator, "DivideOperator", KV_BASE(OperatorBase))

void DivideOperator::PlayCollectFx() { PlayFx::CollectStackNegative(); }

void DivideOperator::OnOperationFinished() { PlayFx::OperateNegative(); }

void DivideOperator::Operate(CollectableStack& baseCollectable, CollectableStack& mergeCollectable) {
  // Returning here skips SetTotalValue altogether, whereas GetOperationResult answers a zero
  // divisor with the unchanged total.
  if (mergeCollectable.TotalValue == 0) return;
  baseCollectable.SetTotalValue(GetOperationResult(baseCollectable, mergeCollectable));
}

int32_t DivideOperator::GetOperationResult(const CollectableStack& baseCollectable,
                                  const CollectableStack& mergeCollectable) const {
  const int32_t divisor = mergeCollectable.TotalValue;
  if (divisor == 0) return baseCollectable.TotalValue;
  const float quotient = static_cast<float>(baseCollectable.TotalValue) / static_cast<float>(divisor);
  // The result stays floating point until here because it can leave the int32 range: -2147483648 /
  // -1 gives 2147483648.
  return SaturatingInt::FromDouble(static_cast<double>(std::ceil(quotient)));
}

}  // namespace Game::Scripts::InGame
