#pragma once
// What a tray carries through the bakery: a dough mesh and a cream mesh, hidden at first, and
// the three production steps, each done once: dough (the dough machine), baked (the bake gate,
// needs dough) and creamed (the cream machine, needs dough). Baking and cream come in either
// order.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"
#include "engine/math/AnimationCurve.h"

namespace engine {
class Animator;
namespace render {
class SkinnedMeshRenderer;
}
}  // namespace engine

namespace Game::Scripts::InGame {

class CollectableStack;

class DoughTarget final : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(DoughTarget);

  // Designer values.
  engine::Ref<InGame::CollectableStack> collectableStack;  // the tray it belongs to
  engine::Ref<engine::render::SkinnedMeshRenderer> doughSkinnedMeshRenderer;  // blend shape 0 deflates when baked
  engine::Ref<engine::render::SkinnedMeshRenderer> creamSkinnedMeshRenderer;
  engine::Ref<engine::Animator> creamAnimator;
  engine::Ref<engine::Animator> doughAnimator;
  engine::AnimationCurve yCurve;  // the dough's height over its grow animation

  // Run-time state: set once each, never cleared.
  bool IsDoughFinished = false;
  bool IsBakeFinished = false;
  bool IsCreamFinished = false;

  InGame::CollectableStack* CollectableStack() const;
  engine::render::SkinnedMeshRenderer* DoughSkinnedMeshRenderer() const;
  engine::render::SkinnedMeshRenderer* CreamSkinnedMeshRenderer() const;
  engine::Animator* CreamAnimator() const;
  engine::Animator* DoughAnimator() const;

  // Each acts once (nothing when its step is done): shows its mesh, plays its animation and a
  // success haptic.
  void PlayDough();
  void PlayBake();
  void PlayCream();
  // Grows the dough mesh to full size over about a third of a second.
  void AnimateDough();
  // A finished step's points for the tray: its value and the score grow with a floating number,
  // and the number on the tray shows its new value at once, so it reads what the tray will add
  // to the main tray (a merge elsewhere would otherwise be the first to refresh it). Its size
  // and colour follow at its next presentation update, as for any gain of points.
  void GainPoints(int32_t points);

 protected:
  void Start() override;

 private:
  engine::Routine GrowDough();
};

}  // namespace Game::Scripts::InGame
