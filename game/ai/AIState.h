#pragma once
// A graph state authored for an AI owner: designers may lock its method choices.
#include "game/ai/BaseState.h"
#include "game/ai/ClassTypeReference.h"

namespace KelvorCore::Scripts {

class AIState : public BaseState {
 public:
  bool lockMethods = false;
  ClassTypeReference classRef;

  std::shared_ptr<BaseState> Clone() const override {
    auto copy = std::make_shared<AIState>();
    CopyDataTo(*copy);
    copy->lockMethods = lockMethods;
    copy->classRef = classRef;
    return copy;
  }
};

}  // namespace KelvorCore::Scripts
