/*
 * Polls a list of nozzle probes on a repeating timer and creams the targets they see. Each find
 * slows the runner, restarts the cream mesh's size and height, then marks the target and pays its
 * points. The target's own flags carry the state between polls, so the machine keeps no list of
 * what it has served.
 */
#include "game/runner/CreamMachine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/Tween.h"
#include "game/frame/Singleton.h"
#include "game/runner/DoughTarget.h"
#include "game/runner/MachineProbe.h"
#include "game/runner/Player.h"

namespace Game::Scripts::InGame {

KV_COMPONENT(CreamMachine, "CreamMachine", KV_BASE(MachineBase), KV_FIELD(creamFriction), KV_FIELD(creamPoint),
             KV_FIELD(rayRootsList), KV_FIELD(targetLayers), KV_METHOD(CheckDoughTarget))

void CreamMachine::CheckData(const engine::JsonValue& fields, engine::ReadContext& context, bool declaration) {
  MachineProbe::CheckProbes(fields, context, declaration, "a cream machine");
}

void CreamMachine::Start() { InvokeRepeating(&CreamMachine::CheckDoughTarget, 0.05f, 0.05f); }

void CreamMachine::CheckDoughTarget() {
  Player* player = KelvorCore::Scripts::Singleton::Get<Player>();
  for (const engine::Ref<engine::Transform>& root : rayRootsList) {
    DoughTarget* target = MachineProbe::Look(root.get(), targetLayers);
    // PlayCream below sets IsCreamFinished, so a second nozzle over the same target skips it, even
    // within this loop.
    if (target == nullptr || !target->IsDoughFinished || target->IsCreamFinished) continue;
    if (player != nullptr) player->SetFriction(creamFriction, 5.0f, true);
    if (engine::render::SkinnedMeshRenderer* cream = target->CreamSkinnedMeshRenderer()) {
      // The mesh may be gone when the 0.2 s shrink ends, so the callback holds a Ref and checks it
      // before growing back.
      engine::Ref<engine::Transform> node(cream->transform());
      engine::tween::Scale(cream->transform(), 0.0f, 0.2f).OnComplete([node] {
        if (engine::Transform* t = node.get()) engine::tween::Scale(*t, 1.0f, 0.2f);
      });
      engine::Vector3 local = cream->transform().localPosition();
      local.z = 0.8f;
      cream->transform().SetLocalPosition(local);
    }
    target->PlayCream();
    target->GainPoints(creamPoint);
  }
}

}  // namespace Game::Scripts::InGame
