/*
 * Looks up the operator behind whatever collider enters the door and reports a wrong hit to it;
 * contacts without an operator are ignored.
 */
#include "game/runner/ConverterDoor.h"

#include "engine/data/ComponentRegistry.h"
#include "game/runner/OperatorBase.h"
#include "game/runner/TrackContact.h"

namespace Game::Scripts::InGame {

KV_COMPONENT(ConverterDoor, "ConverterDoor")

void ConverterDoor::OnTriggerEnter(engine::Collider& other) {
  if (OperatorBase* op = TrackContact::Find<OperatorBase>(other)) op->HitWrong(transform(), true, -5.0f, 1.1f, -2.0f);
}

}  // namespace Game::Scripts::InGame
