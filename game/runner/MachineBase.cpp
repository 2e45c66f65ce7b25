/*
 * Turns trigger contacts into tray events: the other collider is searched for a CollectableStack,
 * a match goes to the virtual enter or exit hook, and other contacts are dropped.
 */
#include "game/runner/MachineBase.h"

#include "engine/data/ComponentRegistry.h"
#include "game/runner/CollectableStack.h"
#include "game/runner/TrackContact.h"

namespace Game::Scripts::InGame {

KV_COMPONENT(MachineBase, "MachineBase")

void MachineBase::OnTriggerEnter(engine::Collider& other) {
  if (CollectableStack* tray = TrackContact::Find<CollectableStack>(other)) OnTrayStackEnter(*tray);
}

void MachineBase::OnTriggerExit(engine::Collider& other) {
  if (CollectableStack* tray = TrackContact::Find<CollectableStack>(other)) OnTrayStackExit(*tray);
}

}  // namespace Game::Scripts::InGame
