#pragma once
// A graph state authored for a plain state-machine owner.
#include "game/ai/BaseState.h"
#include "game/ai/ClassTypeReference.h"

namespace KelvorCore::Scripts {

class FsmState : public BaseState {
 public:
  ClassTypeReference classRef;

  std::shared_ptr<BaseState> Clone() const override {
    auto copy = std::make_shared<FsmState>();
    CopyDataTo(*copy);
    copy->classRef = classRef;
    return copy;
  }
};

}  // namespace KelvorCore::Scripts
