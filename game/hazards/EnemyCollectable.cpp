/*
 * Runs one numbered enemy from set-up to death. Two frames after Start a routine settles its
 * value, refreshes its text, scale and colour, and subscribes to the runner's total and to the
 * level's win, lose and lose-reverse events. Update then waits for the runner to come near and
 * moves the enemy along z, while trigger contacts with trays go to OnStackHit, which wears the
 * value down, removes a weaker main tray or leads to Hit. Both ways of beating the enemy end in
 * Die, and _dead keeps later contacts out.
 */
#include "game/hazards/EnemyCollectable.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Instantiate.h"
#include "engine/math/Mathf.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/Tween.h"
#include "game/frame/GameManager.h"
#include "game/frame/Level.h"
#include "game/frame/LevelManager.h"
#include "game/frame/Singleton.h"
#include "game/hazards/HazardContact.h"
#include "game/runner/CollectableStack.h"
#include "game/runner/OperatorBase.h"
#include "game/runner/Player.h"
#include "game/runner/SaturatingInt.h"

namespace Game::Scripts::InGame {

using KelvorCore::Scripts::Singleton;

KV_COMPONENT(EnemyCollectable, "EnemyCollectable", KV_FIELD(value), KV_FIELD(collectable), KV_FIELD(spawnRoot),
             KV_FIELD(countText), KV_FIELD(scaleCurve), KV_FIELD(gradient), KV_FIELD(gradientEmission),
             KV_FIELD(gradientLess), KV_FIELD(gradientEmissionLess), KV_FIELD(baseRenderer), KV_FIELD(armRenderer),
             KV_FIELD(speed), KV_FIELD(checkDistance), KV_FIELD(deathParticle), KV_FIELD(mainAnimator),
             KV_FIELD(animSpeedCurve), KV_FIELD(randomLevelMultiplierCurve), KV_FIELD(useHitAnim), KV_METHOD(Hit),
             KV_METHOD(PlayDeathFx), KV_METHOD(OnWin), KV_METHOD(OnLose), KV_METHOD(OnLoseReverse))

Player* EnemyCollectable::GetPlayer() const { return Singleton::Get<Player>(); }

void EnemyCollectable::Start() { StartCoroutine(StartRoutine()); }

// On random levels the designer's value is multiplied once, before the first refresh and before
// any event can arrive, so label, size and colour start from the final number. _ready is set last,
// when all of this is done.
engine::Routine EnemyCollectable::StartRoutine() {
  co_await engine::WaitFrames(2);
  auto* levels = Singleton::Get<Managers::LevelManager>();
  if (levels != nullptr && levels->IsRandom() && randomLevelMultiplierCurve.length() > 0) {
    float t = 0.0f;
    if (auto* game = Singleton::Get<Managers::GameManager>()) {
      t = static_cast<float>(game->GetActiveSaveData().playedRandomLevelCount);
    }
    // Stops at the curve's last key: if that key is at 20 and 35 random levels have been played,
    // the curve is read at 20. The length check above guarantees that there is a last key.
    t = std::min(t, randomLevelMultiplierCurve.keys().back().time);
    _randomMultiplier = randomLevelMultiplierCurve.Evaluate(t);
    // Rounds down: a multiplier of 1.5 turns 7 into 10.
    value = SaturatingInt::FromDouble(std::floor(static_cast<double>(_randomMultiplier) * value));
  }
  UpdateLocalCollectable();
  Subscribe();
  _ready = true;
}

// The callbacks hold a Ref instead of a raw this, and do nothing once it no longer yields an
// enemy. The player and level are remembered so that Unsubscribe reaches the same objects even if
// the registry has changed since. Either one may be absent; its events are then left out.
void EnemyCollectable::Subscribe() {
  engine::Ref<EnemyCollectable> self(this);
  if (Player* player = GetPlayer()) {
    _subscribedPlayer = player;
    _onCollect = player->OnTotalValueChangedAction.Subscribe([self] {
      if (auto* enemy = self.get()) enemy->UpdateOnCollect();
    });
  }
  if (Level* level = Singleton::Get<Level>()) {
    _subscribedLevel = level;
    _onWin = level->OnWinAction.Subscribe([self] {
      if (auto* enemy = self.get()) enemy->OnWin();
    });
    _onLose = level->OnLoseAction.Subscribe([self] {
      if (auto* enemy = self.get()) enemy->OnLose();
    });
    _onLoseReverse = level->OnLoseReverseAction.Subscribe([self] {
      if (auto* enemy = self.get()) enemy->OnLoseReverse();
    });
  }
}

void EnemyCollectable::Unsubscribe() {
  if (Player* player = _subscribedPlayer.get()) player->OnTotalValueChangedAction.Unsubscribe(_onCollect);
  if (Level* level = _subscribedLevel.get()) {
    level->OnWinAction.Unsubscribe(_onWin);
    level->OnLoseAction.Unsubscribe(_onLose);
    level->OnLoseReverseAction.Unsubscribe(_onLoseReverse);
  }
  // Clearing the handles and both references makes a repeated call harmless.
  _onCollect = _onWin = _onLose = _onLoseReverse = {};
  _subscribedPlayer.Reset();
  _subscribedLevel.Reset();
}

void EnemyCollectable::OnDisable() { Unsubscribe(); }

void EnemyCollectable::UpdateOnCollect() { UpdateLocalCollectable(); }

// CheckPlayerScore must come first, because UpdateColor picks its gradients by IsLessThanPlayer.
// The zero duration applies the colours at once instead of starting a tween.
void EnemyCollectable::UpdateLocalCollectable() {
  CheckPlayerScore();
  UpdateText();
  UpdateScale(static_cast<float>(value));
  UpdateColor(static_cast<float>(value), 0.0f);
}

void EnemyCollectable::CheckPlayerScore() {
  Player* player = GetPlayer();
  if (player == nullptr) return;
  // A tie counts in the runner's favour, matching OnStackHit, where only a main tray below value
  // loses. Without a main tray the flag is false; without a player it keeps its last state.
  const CollectableStack* main = player->MainCollectable.get();
  IsLessThanPlayer = main != nullptr && main->TotalValue >= value;
}

void EnemyCollectable::UpdateText() {
  if (engine::render::TextLabel* text = countText.get()) text->text = std::to_string(value);
}

// Maps value to 0..1 against the level's maxScoreForScales, or 100 without a level. With a maximum
// of 100, a value of 50 gives 0.5 and 250 is held at 1, so the curve and gradients are never read
// outside that range.
float EnemyCollectable::NormalisedValue() const {
  const Level* level = Singleton::Get<Level>();
  const float max = level == nullptr ? 100.0f : static_cast<float>(level->maxScoreForScales);
  return engine::Mathf::Clamp01(engine::Mathf::InverseLerp(0.0f, max, static_cast<float>(value)));
}

void EnemyCollectable::UpdateScale(float /*score*/) {
  if (scaleCurve.length() == 0) return;
  const float scale = scaleCurve.Evaluate(NormalisedValue());
  transform().SetLocalScale(engine::Vector3{scale, scale, scale});
}

void EnemyCollectable::UpdateColor(float /*score*/, float duration) {
  const float t = NormalisedValue();
  const engine::Color base = (IsLessThanPlayer ? gradientLess : gradient).Evaluate(t);
  const engine::Color emission = (IsLessThanPlayer ? gradientEmissionLess : gradientEmission).Evaluate(t);
  for (engine::render::Renderer* renderer : {baseRenderer.get(), armRenderer.get()}) {
    if (renderer == nullptr) continue;
    if (duration <= 0.0f) {
      renderer->SetBaseColor(base);
      renderer->SetEmissionColor(emission);
      continue;
    }
    // The tween callback can run after this call has returned, so it holds a Ref and checks it on
    // every step. The starting colours are copied beforehand; reading them inside the callback
    // would blend from colours that it had already changed.
    engine::Ref<engine::render::Renderer> target(renderer);
    const engine::Color fromBase = renderer->baseColor();
    const engine::Color fromEmission = renderer->emissionColor();
    engine::tween::Float(
        0.0f, 1.0f, duration,
        [target, fromBase, fromEmission, base, emission](float k) {
          if (auto* r = target.get()) {
            r->SetBaseColor(engine::Color::Lerp(fromBase, base, k));
            r->SetEmissionColor(engine::Color::Lerp(fromEmission, emission, k));
          }
        },
        renderer);
  }
}

void EnemyCollectable::Update() {
  if (IsMoveStopped) return;
  Player* player = GetPlayer();
  if (player == nullptr || !player->IsGameStarted || player->IsBonusStarted) return;
  // Once set, _playerNearby skips the distance test, so the enemy keeps running even if the gap
  // grows again. The frame that sets it only starts the animation; movement begins with the next
  // Update.
  if (_playerNearby) {
    transform().SetPosition(transform().position() + engine::Vector3{0.0f, 0.0f, speed * engine::Time::deltaTime()});
    return;
  }
  // The gap is signed: with checkDistance 100, an enemy 80 ahead starts, and so does one already
  // behind the runner. An enemy with speed 0 never starts.
  if (transform().position().z - player->transform().position().z <= checkDistance && speed > 0.0f) {
    if (engine::Animator* animator = mainAnimator.get()) {
      animator->SetTrigger("Run");
      if (animSpeedCurve.length() > 0) animator->SetSpeed(animSpeedCurve.Evaluate(speed));
    }
    _playerNearby = true;
  }
}

void EnemyCollectable::OnTriggerEnter(engine::Collider& other) {
  // Several trays can reach the enemy in one physics step; a dead enemy takes none of them.
  if (_dead) return;
  if (CollectableStack* tray = FindOnContact<CollectableStack>(other)) OnStackHit(*tray);
  if (OperatorBase* op = FindOnContact<OperatorBase>(other)) OnOperatorHit(*op);
}

void EnemyCollectable::OnOperatorHit(OperatorBase& op) { op.HitWrong(op.transform(), true, -5.0f, 2.0f, -2.0f); }

void EnemyCollectable::OnStackHit(CollectableStack& stack) {
  // Repeated from OnTriggerEnter because this method is public and can be called without a trigger
  // contact.
  if (_dead) return;
  Player* player = GetPlayer();
  if (player == nullptr) return;
  CollectableStack* tray = &stack;
  {
    if (player->MainCollectable.get() != tray) {
      // A side tray is spent on the enemy: value 30 hit by a tray of 12 leaves 18, and reaching 0
      // or less kills it. The tray's value is read before the tray is taken from the column and
      // knocked away.
      value = SaturatingInt::Add(value, -static_cast<int64_t>(tray->TotalValue));
      UpdateText();
      tray->RemoveFromPlayerOnInteract(false, true, false, false, true, false, false);
      tray->HitWrong(transform(), true, -5.0f, 1.1f, -1.0f);
      if (value <= 0) Die();
      return;
    }
    if (tray->TotalValue < value) {
      tray->RemoveFromPlayerOnInteract(false, false, false, false, true, true, false);
    } else if (useHitAnim) {
      if (engine::Animator* animator = mainAnimator.get()) animator->SetTrigger("Hit");
      // The trigger is switched off for the length of the jump, so no other tray can wear the
      // value down or start a second Hit before the delayed one runs.
      if (engine::Collider* trigger = OwnTrigger(gameObject())) trigger->SetEnabled(false);
      engine::tween::LocalJump(transform(), transform().localPosition() + engine::Vector3{0.0f, 0.0f, 20.0f}, 2.0f, 1,
                               1.0f);
      Invoke(&EnemyCollectable::Hit, 1.0f);
    } else {
      Hit();
    }
  }
}

// The held tray is moved under the level before Die destroys the enemy, since a child would be
// destroyed with it. It takes over the enemy's remaining value, and only then joins the column and
// is folded into the total. If the runner or the held tray is missing, the enemy just dies.
void EnemyCollectable::Hit() {
  Player* player = GetPlayer();
  CollectableStack* tray = collectable.get();
  if (player != nullptr && tray != nullptr) {
    Level* level = Singleton::Get<Level>();
    tray->transform().SetParent(level == nullptr ? nullptr : &level->transform(), true);
    // The held tray waits inactive inside the enemy, so the runner cannot pick it up early.
    tray->gameObject().SetActive(true);
    tray->SetTotalValue(value);
    tray->AddToPlayer(false);
    player->CollectToTotal(*tray, false, true, true);
  }
  Die();
}

void EnemyCollectable::Die() {
  if (_dead) return;
  // Set before the effect and the destruction, so a second call cannot play the effect twice.
  _dead = true;
  PlayDeathFx();
  engine::Destroy(&gameObject());
}

// The effect is parented to the level, not to the enemy, so that it outlasts the enemy's
// destruction.
void EnemyCollectable::PlayDeathFx() {
  if (deathParticle.empty()) return;
  Level* level = Singleton::Get<Level>();
  (void)engine::Instantiate(deathParticle, transform().position() + engine::Vector3{0.0f, 2.0f, 0.0f},
                            engine::Quaternion::identity(), level == nullptr ? nullptr : &level->transform());
}

void EnemyCollectable::OnWin() { IsMoveStopped = true; }

void EnemyCollectable::OnLose() {
  IsMoveStopped = true;
  if (engine::Animator* animator = mainAnimator.get()) {
    animator->SetTrigger("Win");
    // The running speed must be saved before it is overwritten with 1, because OnLoseReverse
    // restores it.
    _oldSpeed = animator->speed();
    animator->SetSpeed(1.0f);
  }
}

void EnemyCollectable::OnLoseReverse() {
  IsMoveStopped = false;
  // Clearing this makes Update test the distance again, so the enemy sends "Run" and resumes only
  // when the runner is within range.
  _playerNearby = false;
  if (engine::Animator* animator = mainAnimator.get()) {
    animator->SetTrigger("Reverse");
    animator->SetSpeed(_oldSpeed);
  }
}

}  // namespace Game::Scripts::InGame
