/*
 * Polls nozzle probes on a repeating timer, slows the runner for each target seen and doughs those
 * that have none yet. The target's IsDoughFinished flag, set by PlayDough, limits the points to
 * one payment per target. Polling belongs to this object, which is switched off when the runner
 * leaves its volume.
 */
#include "game/runner/DoughMachine.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/FieldContext.h"
#include "engine/data/Json.h"
#include "engine/physics/Physics.h"
#include "game/frame/Singleton.h"
#include "game/runner/DoughTarget.h"
#include "game/runner/MachineProbe.h"
#include "game/runner/Player.h"
#include "game/runner/TrackContact.h"

namespace Game::Scripts::InGame {

KV_COMPONENT(DoughMachine, "DoughMachine", KV_FIELD(doughFriction), KV_FIELD(doughPoint), KV_FIELD(rayRootsList),
             KV_FIELD(targetLayers), KV_METHOD(CheckDoughTarget))

void DoughMachine::CheckData(const engine::JsonValue& fields, engine::ReadContext& context, bool declaration) {
  MachineProbe::CheckProbes(fields, context, declaration, "a dough machine");
}

void DoughMachine::Start() { InvokeRepeating(&DoughMachine::CheckDoughTarget, 0.05f, 0.05f); }

void DoughMachine::CheckDoughTarget() {
  Player* player = KelvorCore::Scripts::Singleton::Get<Player>();
  for (const engine::Ref<engine::Transform>& root : rayRootsList) {
    DoughTarget* target = MachineProbe::Look(root.get(), targetLayers);
    if (target == nullptr) continue;
    // This stands before the finished check on purpose: a target that already has dough still
    // slows the runner while a nozzle sees it.
    if (player != nullptr) player->SetFriction(doughFriction, 5.0f, true);
    if (target->IsDoughFinished) continue;
    target->PlayDough();
    target->GainPoints(doughPoint);
  }
}

void DoughMachine::OnTriggerExit(engine::Collider& other) {
  // Only the runner's own exit counts, so a tray leaving the volume does not switch the machine
  // off.
  if (TrackContact::Find<Player>(other) != nullptr) gameObject().SetActive(false);
}

}  // namespace Game::Scripts::InGame
