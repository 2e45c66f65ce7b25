/*
 * Passes named events of the object's Animator on to PlayFx. Awake subscribes and keeps both the
 * animator and the subscription, because OnDestroy needs the two to unsubscribe. Without an
 * Animator nothing is subscribed, but the public methods still work when called directly.
 */
#include "game/runner/AnimationFxPlay.h"

#include "engine/anim/Animator.h"
#include "engine/data/ComponentRegistry.h"
#include "game/runner/PlayFx.h"

namespace Game::Scripts::InGame {

KV_COMPONENT(AnimationFxPlay, "AnimationFxPlay", KV_METHOD(PlayPlayerDeathWallHit), KV_METHOD(PlayPlayerDeathGroundHit))

void AnimationFxPlay::PlayPlayerDeathWallHit() { PlayFx::PlayerDeathWallHit(); }
void AnimationFxPlay::PlayPlayerDeathGroundHit() { PlayFx::PlayerDeathGroundHit(); }

void AnimationFxPlay::Awake() {
  engine::Animator* animator = GetComponent<engine::Animator>();
  if (animator == nullptr) return;
  _animator = animator;
  // The handler holds a Ref and checks it, so it does not rely on a raw `this` outliving the
  // subscription.
  engine::Ref<AnimationFxPlay> self(this);
  _events = animator->animationEvent.Subscribe([self](const std::string& name) {
    AnimationFxPlay* fx = self.get();
    if (fx == nullptr) return;
    if (name == "PlayPlayerDeathWallHit") fx->PlayPlayerDeathWallHit();
    if (name == "PlayPlayerDeathGroundHit") fx->PlayPlayerDeathGroundHit();
  });
}

void AnimationFxPlay::OnDestroy() {
  if (engine::Animator* animator = _animator.get()) animator->animationEvent.Unsubscribe(_events);
}

}  // namespace Game::Scripts::InGame
