#pragma once
// The operator that divides the main tray by the tray behind, rounding the single-precision quotient up
// (7 / 2 = 4, -7 / 2 = -3). Dividing by a tray of 0 leaves the main tray as it is; the zero tray
// and the operator are still used up.
#include "game/runner/OperatorBase.h"

namespace Game::Scripts::InGame {

class DivideOperator final : public OperatorBase {
 public:
  KV_COMPONENT_TYPE(DivideOperator);

  void PlayCollectFx() override;
  void OnOperationFinished() override;
  void Operate(CollectableStack& baseCollectable, CollectableStack& mergeCollectable) override;
  int32_t GetOperationResult(const CollectableStack& baseCollectable,
                             const CollectableStack& mergeCollectable) const override;
};

}  // namespace Game::Scripts::InGame
