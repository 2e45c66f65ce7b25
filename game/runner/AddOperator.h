#pragma once
// The operator that adds the tray behind to the main tray.
#include "game/runner/OperatorBase.h"

namespace Game::Scripts::InGame {

class AddOperator final : public OperatorBase {
 public:
  KV_COMPONENT_TYPE(AddOperator);

  void PlayCollectFx() override;
  void OnOperationFinished() override;
  void Operate(CollectableStack& baseCollectable, CollectableStack& mergeCollectable) override;
  int32_t GetOperationResult(const CollectableStack& baseCollectable,
                             const CollectableStack& mergeCollectable) const override;
};

}  // namespace Game::Scripts::InGame
