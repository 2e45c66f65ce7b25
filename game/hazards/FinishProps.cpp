/*
 * Registers the finish-area pieces and holds their few active parts: recolouring the side mesh,
 * telling a BonusChecker to stop, and looking up the runner.
 */
#include "game/hazards/FinishProps.h"

#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/Renderer.h"
#include "game/frame/Singleton.h"
#include "game/hazards/BonusChecker.h"
#include "game/hazards/HazardContact.h"
#include "game/runner/Player.h"

namespace Game::Scripts::InGame::Finish {

KV_COMPONENT(BonusStage, "BonusStage", KV_FIELD(sideMeshRenderer))
KV_COMPONENT(BonusTrigger, "BonusTrigger", KV_FIELD(bonusMoney))
KV_COMPONENT(StackStoper, "StackStoper")
KV_COMPONENT(ElevateTrigger, "ElevateTrigger", KV_FIELD(isStop))
KV_COMPONENT(BuckJumpLine, "BuckJumpLine", KV_FIELD(transformList))
KV_COMPONENT(StartPlacePoint, "StartPlacePoint")

void BonusStage::ChangeSideMeshRenderer(engine::Color material) {
  if (engine::render::Renderer* side = sideMeshRenderer.get()) side->SetBaseColor(material);
}

void StackStoper::OnTriggerEnter(engine::Collider& other) {
  BonusChecker* checker = FindOnContact<BonusChecker>(other);
  if (checker == nullptr || _isStopped) return;
  // Set before the call, so a contact arriving during OnBonusStop is ignored. Nothing here clears
  // it: one stopper reacts to one contact.
  _isStopped = true;
  checker->OnBonusStop();
}

// A direct call passes the stop on each time and neither reads nor sets _isStopped, which belongs
// to the trigger path.
void StackStoper::OnBonusCheckerEnter(BonusChecker& bonusChecker) { bonusChecker.OnBonusStop(); }

InGame::Player* StartPlacePoint::player() const { return KelvorCore::Scripts::Singleton::Get<InGame::Player>(); }

}  // namespace Game::Scripts::InGame::Finish
