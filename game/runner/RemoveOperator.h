#pragma once
// The operator that takes the tray behind off the main tray, never below 0.
#include "game/runner/OperatorBase.h"

namespace Game::Scripts::InGame {

class RemoveOperator final : public OperatorBase {
 public:
  KV_COMPONENT_TYPE(RemoveOperator);

  void PlayCollectFx() override;
  void OnOperationFinished() override;
  void Operate(CollectableStack& baseCollectable, CollectableStack& mergeCollectable) override;
  int32_t GetOperationResult(const CollectableStack& baseCollectable,
                             const CollectableStack& mergeCollectable) const override;
};

}  // namespace Game::Scripts::InGame
