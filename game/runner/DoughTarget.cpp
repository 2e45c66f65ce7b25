/*
 * Keeps the production state of one tray and shows it through two meshes, two animators and a
 * haptic. Machines read the flags, call the matching Play method and then GainPoints, which passes
 * the points to the linked tray. The Play methods check only their own flag, so a caller that
 * needs dough first must test IsDoughFinished itself. Any linked object may be absent; its part is
 * then skipped.
 */
#include "game/runner/DoughTarget.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/frame/Singleton.h"
#include "game/runner/CollectableStack.h"
#include "game/services/HapticManager.h"

namespace Game::Scripts::InGame {

KV_COMPONENT(DoughTarget, "DoughTarget", KV_FIELD(collectableStack), KV_FIELD(doughSkinnedMeshRenderer),
             KV_FIELD(creamSkinnedMeshRenderer), KV_FIELD(creamAnimator), KV_FIELD(doughAnimator), KV_FIELD(yCurve),
             KV_METHOD(PlayDough), KV_METHOD(PlayBake), KV_METHOD(PlayCream), KV_METHOD(AnimateDough))

namespace {

void SuccessHaptic() {
  if (auto* haptic = KelvorCore::Scripts::Singleton::Get<KelvorCore::Scripts::HapticManager>()) {
    haptic->GiveSuccessHaptic();
  }
}

}  // namespace

// The method has the same name as the class it returns, so inside this class the type must be
// written InGame::CollectableStack.
InGame::CollectableStack* DoughTarget::CollectableStack() const { return collectableStack.get(); }
engine::render::SkinnedMeshRenderer* DoughTarget::DoughSkinnedMeshRenderer() const {
  return doughSkinnedMeshRenderer.get();
}
engine::render::SkinnedMeshRenderer* DoughTarget::CreamSkinnedMeshRenderer() const {
  return creamSkinnedMeshRenderer.get();
}
engine::Animator* DoughTarget::CreamAnimator() const { return creamAnimator.get(); }
engine::Animator* DoughTarget::DoughAnimator() const { return doughAnimator.get(); }

void DoughTarget::Start() {
  if (auto* dough = doughSkinnedMeshRenderer.get()) dough->gameObject().SetActive(false);
  if (auto* cream = creamSkinnedMeshRenderer.get()) cream->gameObject().SetActive(false);
}

void DoughTarget::PlayDough() {
  if (IsDoughFinished) return;
  IsDoughFinished = true;
  if (auto* dough = doughSkinnedMeshRenderer.get()) dough->gameObject().SetActive(true);
  if (engine::Animator* animator = doughAnimator.get()) animator->SetTrigger("Play");
  SuccessHaptic();
}

void DoughTarget::PlayCream() {
  if (IsCreamFinished) return;
  IsCreamFinished = true;
  if (auto* cream = creamSkinnedMeshRenderer.get()) cream->gameObject().SetActive(true);
  if (engine::Animator* animator = creamAnimator.get()) animator->SetTrigger("Play");
  SuccessHaptic();
}

// Records the step and gives the haptic only; it touches neither mesh nor animator.
void DoughTarget::PlayBake() {
  if (IsBakeFinished) return;
  IsBakeFinished = true;
  SuccessHaptic();
}

// Without a linked tray the points are dropped. The text is refreshed after SpawnDamage so that it
// reads the raised value.
void DoughTarget::GainPoints(int32_t points) {
  InGame::CollectableStack* tray = collectableStack.get();
  if (tray == nullptr) return;
  tray->SpawnDamage(points, true, true, false);
  if (tray->IsCollected) tray->UpdateValueText();
}

void DoughTarget::AnimateDough() { StartCoroutine(GrowDough()); }

engine::Routine DoughTarget::GrowDough() {
  float t = 0.0f;
  while (t < 1.0f) {
    // t gains 3 per second, so at 0.05 s a frame it takes 0.15 steps and passes 1 on the seventh,
    // at 1.05.
    t += 3.0f * engine::Time::deltaTime();
    if (auto* dough = doughSkinnedMeshRenderer.get()) {
      // Width is clamped so that an overshooting t still ends at exactly 1. The curve gets the raw
      // t, and a curve without keys makes the height follow the width.
      const float side = std::clamp(t, 0.0f, 1.0f);
      const float height = yCurve.length() > 0 ? yCurve.Evaluate(t) : side;
      dough->transform().SetLocalScale(engine::Vector3{side, height, side});
    }
    co_await engine::NextFrame();
  }
}

}  // namespace Game::Scripts::InGame
