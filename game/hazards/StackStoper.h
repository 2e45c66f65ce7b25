#pragma once
// A stopper that tells the runner's stage sensor once that it was reached (nothing follows in
// this game); layouts may call it directly.
#include "engine/core/Behaviour.h"
#include "engine/data/Registration.h"

namespace Game::Scripts::InGame::Finish {

class BonusChecker;

class StackStoper : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(StackStoper);
  void OnBonusCheckerEnter(BonusChecker& bonusChecker);
  bool IsStopped() const { return _isStopped; }

 protected:
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  bool _isStopped = false;
};

}  // namespace Game::Scripts::InGame::Finish
