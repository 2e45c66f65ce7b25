/*
 * Chains two tweens, out and back, and starts again from the completion of the second, so each
 * cycle reads its start position and fields anew.
 */
#include "game/hazards/Mover.h"

#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/tween/Tween.h"

namespace Game::Scripts::InGame {

KV_COMPONENT(Mover, "Mover", KV_FIELD(reachEase), KV_FIELD(duration), KV_FIELD(moveDir), KV_FIELD(moveDistance),
             KV_METHOD(Move))

void Mover::Start() { Move(); }

void Mover::Move() {
  const engine::Vector3 back = transform().position();
  // Only the direction of moveDir counts: (0, 0, 2) with distance 5 still moves 5 units.
  const engine::Vector3 out = back + moveDir.normalized() * moveDistance;
  // The callbacks hold a handle, so the chain ends when the mover is destroyed.
  engine::Ref<Mover> self(this);
  engine::tween::LocalMove(transform(), out, duration).SetEase(reachEase).OnComplete([self, back] {
    Mover* mover = self.get();
    if (mover == nullptr) return;
    engine::tween::LocalMove(mover->transform(), back, mover->duration).SetEase(mover->reachEase).OnComplete([self] {
      if (Mover* again = self.get()) again->Move();
    });
  });
}

}  // namespace Game::Scripts::InGame
