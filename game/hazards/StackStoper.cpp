/*
 * Passes a trigger contact on to the BonusChecker at most once, while the direct call
 * OnBonusCheckerEnter neither reads nor sets that latch.
 */
#include "game/hazards/StackStoper.h"

#include "engine/data/ComponentRegistry.h"
#include "game/hazards/BonusChecker.h"
#include "game/hazards/HazardContact.h"

namespace Game::Scripts::InGame::Finish {

KV_COMPONENT(StackStoper, "StackStoper")

void StackStoper::OnTriggerEnter(engine::Collider& other) {
  BonusChecker* checker = FindOnContact<BonusChecker>(other);
  if (checker == nullptr || _isStopped) return;
  // Set before the call, so a contact raised during it is ignored.
  _isStopped = true;
  checker->OnBonusStop();
}

void StackStoper::OnBonusCheckerEnter(BonusChecker& bonusChecker) { bonusChecker.OnBonusStop(); }

}  // namespace Game::Scripts::InGame::Finish
