/*
 * Turns contacts into a soldier's death, with one point of damage when the contact is a boss.
 * Death goes through the FormationTarget, so its army hears of it.
 */
#include "game/hazards/MinionBase.h"

#include "engine/data/ComponentRegistry.h"
#include "game/hazards/BossBase.h"
#include "game/hazards/FormationTarget.h"
#include "game/hazards/HazardContact.h"
#include "game/hazards/SolidObstacle.h"

namespace Game::Scripts::InGame {

KV_COMPONENT(MinionBase, "MinionBase", KV_FIELD(formationTarget), KV_METHOD(Kill))

InGame::FormationTarget* MinionBase::FormationTarget() const { return formationTarget.get(); }

void MinionBase::Kill() {
  if (InGame::FormationTarget* target = formationTarget.get()) target->Kill();
}

void MinionBase::OnTriggerEnter(engine::Collider& other) {
  // Obstacles are tested first: something that is both obstacle and boss kills the soldier and
  // takes no damage.
  if (FindOnContact<SolidObstacle>(other) != nullptr) {
    Kill();
    return;
  }
  if (BossBase* boss = FindOnContact<BossBase>(other)) {
    boss->TakeDamage(1);
    Kill();
  }
}

}  // namespace Game::Scripts::InGame
