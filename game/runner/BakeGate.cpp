/*
 * Reacts to a dough target entering the gate. The base machine's own handling runs first, for
 * every collider; then an eligible target changes colour and gains its points at once, while a
 * coroutine lowers the bulge over the following frames.
 */
#include "game/runner/BakeGate.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/runner/DoughTarget.h"
#include "game/runner/TrackContact.h"

namespace Game::Scripts::InGame {

KV_COMPONENT(BakeGate, "BakeGate", KV_BASE(MachineBase), KV_FIELD(bakePoint), KV_FIELD(bakedDoughMat))

void BakeGate::OnTriggerEnter(engine::Collider& other) {
  MachineBase::OnTriggerEnter(other);
  DoughTarget* target = TrackContact::Find<DoughTarget>(other);
  if (target == nullptr || !target->IsDoughFinished || target->IsBakeFinished) return;
  // Switched off before Deflate starts, which leaves the bulge to the coroutine.
  if (engine::Animator* animator = target->DoughAnimator()) animator->SetEnabled(false);
  StartCoroutine(Deflate(engine::Ref<DoughTarget>(target)));
  if (engine::render::SkinnedMeshRenderer* dough = target->DoughSkinnedMeshRenderer()) {
    dough->SetBaseColor(bakedDoughMat);
  }
  target->PlayBake();
  target->GainPoints(bakePoint);
}

engine::Routine BakeGate::Deflate(engine::Ref<DoughTarget> target) {
  // t adds up frame times, so the loop lasts about one second at any frame rate. With frames of
  // 0.25 s the weights written are 100, 75, 50 and 25.
  for (float t = 0.0f; t < 1.0f; t += engine::Time::deltaTime()) {
    // Looked up again each frame, because the target may be gone after the wait; the coroutine
    // then ends.
    DoughTarget* dough = target.get();
    engine::render::SkinnedMeshRenderer* mesh = dough == nullptr ? nullptr : dough->DoughSkinnedMeshRenderer();
    if (mesh == nullptr) co_return;
    mesh->SetBlendShapeWeight(engine::render::SkinnedMeshRenderer::Bulge, engine::Mathf::Lerp(100.0f, 0.0f, t));
    co_await engine::NextFrame();
  }
  // The loop exits once t reaches 1 without writing that step, so the last weight is still above 0
  // (25 in the example) until this sets it.
  if (DoughTarget* dough = target.get()) {
    if (auto* mesh = dough->DoughSkinnedMeshRenderer()) mesh->SetBlendShapeWeight(engine::render::SkinnedMeshRenderer::Bulge, 0.0f);
  }
}

}  // namespace Game::Scripts::InGame
