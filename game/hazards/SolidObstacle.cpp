/*
 * Turns one trigger contact into as many as four reactions, tried in a fixed order: tray, macaron,
 * player, operator. Each handler checks its own conditions, applies its stun, haptic or knock to
 * the other party, and ends in the shared Disable when disableOnHit is set. Disable starts the
 * collapse animation, may start the coroutine that lowers the mesh, and switches off the trigger
 * that feeds these reactions. The runner is looked up at each use and may be absent, so the
 * handlers test for null.
 */
#include "game/hazards/SolidObstacle.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Mathf.h"
#include "game/frame/Singleton.h"
#include "game/hazards/HazardContact.h"
#include "game/runner/CollectableStack.h"
#include "game/runner/MacaronStack.h"
#include "game/runner/OperatorBase.h"
#include "game/runner/Player.h"
#include "game/services/HapticManager.h"

namespace Game::Scripts::InGame {

using KelvorCore::Scripts::Singleton;

KV_COMPONENT(SolidObstacle, "SolidObstacle", KV_FIELD(canStun), KV_FIELD(stunValue), KV_FIELD(disableOnHit),
             KV_FIELD(animator), KV_FIELD(meshRoot), KV_FIELD(downOnDisable), KV_FIELD(canThrow),
             KV_FIELD(ignoreMain))

namespace {
void FailureHaptic() {
  if (auto* haptic = Singleton::Get<KelvorCore::Scripts::HapticManager>()) haptic->GiveFailureHaptic();
}
}  // namespace

Player* SolidObstacle::GetPlayer() const { return Singleton::Get<Player>(); }

void SolidObstacle::OnTriggerEnter(engine::Collider& other) {
  if (!_canHit) return;
  // A raw `this` cannot tell that its object is gone, while the ref reads null. After a null no
  // member may be touched, so the handler returns at once.
  engine::Ref<SolidObstacle> self(this);
  // One object may carry several of these; each reaction may end the run or disable this
  // obstacle, so the obstacle is looked up again between them.
  if (CollectableStack* tray = FindOnContact<CollectableStack>(other)) OnTrayHit(*tray);
  if (self.get() == nullptr) return;
  if (MacaronStack* macaron = FindOnContact<MacaronStack>(other)) OnMacaronHit(*macaron);
  if (self.get() == nullptr) return;
  if (Player* player = FindOnContact<Player>(other)) OnPlayerHit(*player);
  if (self.get() == nullptr) return;
  if (OperatorBase* op = FindOnContact<OperatorBase>(other)) OnOperatorHit(*op);
}

void SolidObstacle::OnTrayHit(CollectableStack& tray) {
  Player* player = GetPlayer();
  // The main tray is settled here before IsCollected is looked at. It returns even with ignoreMain
  // set, so it causes no stun from this method and never uses up the obstacle.
  if (player != nullptr && player->MainCollectable.get() == &tray) {
    if (!ignoreMain) tray.RemoveFromPlayerOnInteract(false, false, false, false, true, true, false);
    return;
  }
  if (!tray.IsCollected) return;
  if (canStun && player != nullptr) player->StunPlayer(stunValue);
  FailureHaptic();
  tray.OnWallHit();
  if (disableOnHit) Disable(true);
}

void SolidObstacle::OnMacaronHit(MacaronStack& macaron) {
  if (_isDisabled) return;
  // Disable leaves this flag alone: it records that a macaron has touched, so IsDisabled() says
  // nothing about a collapse caused by a tray, the player or an operator.
  _isDisabled = true;
  if (!macaron.IsCollected) return;
  if (canStun) {
    if (Player* player = GetPlayer()) player->StunPlayer(stunValue);
  }
  FailureHaptic();
  if (canThrow) {
    // Unit vector from the macaron to the obstacle, with its height then replaced by 0.1. With the
    // obstacle at (0, 0, 10) and the macaron at (3, 0, 6) it is (-0.6, 0, 0.8), and OnThrow gets
    // (-0.6, 0.1, 0.8).
    const engine::Vector3 d = (transform().position() - macaron.transform().position()).normalized();
    macaron.OnThrow(engine::Vector3{d.x, 0.1f, d.z});
  } else {
    macaron.OnWallHit();
  }
  if (disableOnHit) Disable(true);
}

void SolidObstacle::OnPlayerHit(Player& player) {
  if (canStun) player.StunPlayer(stunValue);
  // A player contact passes false, so the mesh stays up even when downOnDisable is set.
  if (disableOnHit) Disable(false);
}

void SolidObstacle::OnOperatorHit(OperatorBase& op) {
  if (!op.IsCollected) return;
  FailureHaptic();
  op.OnWallHit();
  if (disableOnHit) Disable(true);
}

void SolidObstacle::Disable(bool lower) {
  if (engine::Animator* anim = animator.get()) {
    anim->SetEnabled(true);
    anim->SetTrigger("Disable");
  }
  if (lower && downOnDisable && meshRoot.get() != nullptr) StartCoroutine(DownRoutine());
  if (engine::Collider* trigger = OwnTrigger(gameObject())) trigger->SetEnabled(false);
}

engine::Routine SolidObstacle::DownRoutine() {
  engine::Transform* mesh = meshRoot.get();
  if (mesh == nullptr) co_return;
  // Both ends are fixed once as absolute positions and every step is computed from them, so no
  // rounding error builds up over the frames.
  const engine::Vector3 start = mesh->position();
  const engine::Vector3 end = start - engine::Vector3{0.0f, 10.0f, 0.0f};
  float timer = 0.0f;
  while (true) {
    co_await engine::WaitForEndOfFrame();
    // The mesh may be destroyed during the wait, so the pointer is fetched again after each one.
    mesh = meshRoot.get();
    if (mesh == nullptr) co_return;
    // Progress runs at 5 per second: frames of 0.05 s give 0.25, 0.5, 0.75 and 1. A single 0.3 s
    // frame gives 1.5, which Clamp01 cuts to 1 so the mesh never sinks past its end.
    timer += engine::Time::deltaTime() * 5.0f;
    mesh->SetPosition(start + (end - start) * engine::Mathf::Clamp01(timer));
    if (timer >= 1.0f) co_return;
  }
}

}  // namespace Game::Scripts::InGame
