#pragma once
// The operator that multiplies the main tray by the tray behind; products beyond the 32-bit range saturate.
#include "game/runner/OperatorBase.h"

namespace Game::Scripts::InGame {

class MultiplyOperator final : public OperatorBase {
 public:
  KV_COMPONENT_TYPE(MultiplyOperator);

  void PlayCollectFx() override;
  void OnOperationFinished() override;
  void Operate(CollectableStack& baseCollectable, CollectableStack& mergeCollectable) override;
  int32_t GetOperationResult(const CollectableStack& baseCollectable,
                             const CollectableStack& mergeCollectable) const override;
};

}  // namespace Game::Scripts::InGame
