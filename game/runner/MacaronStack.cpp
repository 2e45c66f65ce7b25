/*
 * Runs one macaron's life: joining the runner's pile, counting towards the score, pulsing, flying
 * and leaving. A contact leads to AddToPlayer, which hands the macaron to the player and books its
 * value through SpawnDamage; RemoveFromPlayerOnInteract and OnRemove undo this. IsCollected gates
 * both directions, and CanHitPlayer says whether a loose macaron may be picked up. PlayBoing and
 * Explode only set timers and targets, which FixedUpdate turns into movement. Values and scores
 * are added through SaturatingInt.
 */
#include "game/runner/MacaronStack.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/camera/FloatingNumber.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/FieldContext.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Json.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/Tween.h"
#include "game/frame/Level.h"
#include "game/frame/LevelManager.h"
#include "game/frame/ListExtensions.h"
#include "game/frame/Singleton.h"
#include "game/runner/CollectableHolderPoint.h"
#include "game/runner/Player.h"
#include "game/runner/SaturatingInt.h"
#include "game/runner/TrackContact.h"
#include "game/services/AudioManager.h"
#include "game/services/HapticManager.h"

namespace Game::Scripts::InGame {

using KelvorCore::Scripts::Singleton;

KV_COMPONENT(MacaronStack, "MacaronStack", KV_FIELD(rb), KV_FIELD(macaronCollider), KV_FIELD(meshRoot),
             KV_FIELD(yCurve), KV_FIELD(hitParticle), KV_FIELD(boingTime), KV_FIELD(boingDelay),
             KV_FIELD(damageNumberTemplate), KV_FIELD(damageNumberSpawnTransformList), KV_FIELD(collectPoint),
             KV_FIELD(macaronDoughTopSkinnedMeshRenderer), KV_FIELD(macaronDoughBottomSkinnedMeshRenderer),
             KV_FIELD(macaronCreamSkinnedMeshRenderer), KV_FIELD(upgradeOpenRootList), KV_FIELD(pieceRoot),
             KV_FIELD(onePieceOffSet), KV_FIELD(topYOffset), KV_FIELD(bottomYOffset), KV_FIELD(creamYOffset),
             KV_METHOD(PlayBoing), KV_METHOD(UpgradeMacaron), KV_METHOD(StopMacaron), KV_METHOD(TurnAvailable),
             KV_METHOD(KillMacaron), KV_METHOD(Explode), KV_METHOD(OnWallHit))

void MacaronStack::CheckData(const engine::JsonValue& fields, engine::ReadContext& context, bool declaration) {
  for (const char* required : {"macaronDoughTopSkinnedMeshRenderer", "macaronDoughBottomSkinnedMeshRenderer",
                               "macaronCreamSkinnedMeshRenderer"}) {
    const engine::JsonValue* value = fields.Find(required);
    // A missing piece is an error only in a declaration, while an explicit null is refused in
    // either case.
    if (value == nullptr && declaration) {
      context.Error(std::string("a macaron needs its piece ") + required);
    } else if (value != nullptr && value->isNull()) {
      engine::ReadContext::Scope scope(context, required);
      context.Error(std::string("a macaron needs its piece ") + required);
    }
  }
}

engine::Rigidbody* MacaronStack::Rb() const { return rb.get(); }
engine::Transform* MacaronStack::MeshRoot() const { return meshRoot.get(); }
engine::Transform* MacaronStack::PieceRoot() const { return pieceRoot.get(); }

// Caches the player and looks it up again once the cached Ref is empty. The method hides the
// type's name inside the class, hence InGame::Player.
Player* MacaronStack::Player() const {
  if (InGame::Player* player = _player.get()) return player;
  _player = Singleton::Get<InGame::Player>();
  return _player.get();
}
Managers::LevelManager* MacaronStack::LevelManager() const { return Singleton::Get<Managers::LevelManager>(); }
KelvorCore::Scripts::HapticManager* MacaronStack::HapticManager() const {
  return Singleton::Get<KelvorCore::Scripts::HapticManager>();
}
KelvorCore::Scripts::AudioManager* MacaronStack::AudioManager() const {
  return Singleton::Get<KelvorCore::Scripts::AudioManager>();
}

engine::Transform* MacaronStack::LevelNode() const {
  Level* level = Singleton::Get<Level>();
  return level == nullptr ? nullptr : &level->transform();
}

void MacaronStack::Start() {
  for (const engine::Ref<engine::GameObject>& decoration : upgradeOpenRootList) {
    if (engine::GameObject* object = decoration.get()) object->SetActive(false);
  }
}

// ---- joining and leaving the pile ----

void MacaronStack::AddToPlayer(bool isFirst, bool resetPos, bool boingAll) {
  if (!CanInteract) return;
  InGame::Player* player = Player();
  if (player == nullptr || !player->CanEarnMacaronStack()) return;
  // These flags must be set before the calls below: SpawnDamage returns at once for a macaron that
  // is not collected.
  IsCollected = true;
  CanHitPlayer = false;
  CanOrganize = true;
  HasGravity = true;
  try {
    player->EarnMacaronStack(*this, resetPos, boingAll);
    if (isFirst) {
      SpawnDamage(collectPoint, false, false, true);
    } else {
      // Only a macaron without a positive value gets collectPoint: 0 with 10 points becomes 10,
      // while one that already holds 15 keeps 15 and brings that back to the score.
      if (MacaronValue <= 0) MacaronValue = SaturatingInt::Add(MacaronValue, collectPoint);
      SpawnDamage(MacaronValue, false, true, false);
    }
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("MacaronStack: joining the pile failed: ") + error.what(), this);
  }
}

// Books points on the macaron and the score. With a value of 10 and 5 points, increaseTrayValue
// makes the macaron 15 and adds 5 to the score; without it the macaron stays at 10, the argument
// is ignored and the score gains 10. isFirst raises both by the argument and returns before any
// number is shown.
void MacaronStack::SpawnDamage(int32_t value, bool increaseTrayValue, bool showText, bool isFirst) {
  if (!IsCollected) return;
  InGame::Player* player = Player();
  if (isFirst) {
    MacaronValue = SaturatingInt::Add(MacaronValue, value);
    if (player != nullptr) player->SetCurrentScoreValue(SaturatingInt::Add(player->CurrentScoreValue(), value));
    return;
  }
  if (increaseTrayValue) MacaronValue = SaturatingInt::Add(MacaronValue, value);
  const int32_t shown = increaseTrayValue ? value : MacaronValue;
  if (showText && !damageNumberTemplate.empty()) {
    // One number is made on first use and reused afterwards. It is parented to the level node, not
    // to the macaron.
    if (_damageNumber.get() == nullptr) {
      auto made = engine::Instantiate(damageNumberTemplate, transform().position(), engine::Quaternion::identity(),
                                      LevelNode());
      if (made) _damageNumber = made.value();
    }
    engine::Transform* at = damageNumberSpawnTransformList.empty() ? nullptr : damageNumberSpawnTransformList[0].get();
    if (at == nullptr) at = &transform();
    if (engine::camera::FloatingNumber* number = _damageNumber.get()) {
      number->Show(shown, at->position(), player == nullptr ? nullptr : &player->transform());
    }
  }
  if (player != nullptr) player->SetCurrentScoreValue(SaturatingInt::Add(player->CurrentScoreValue(), shown));
}

void MacaronStack::RemoveFromPlayerOnInteract(bool destroyOnHit, bool canCut, bool destroyScript, bool decreaseScore) {
  if (!IsCollected) return;
  HasGravity = false;
  // The player is told while IsCollected is still true; OnRemove clears it afterwards. Destroying
  // the component comes last because the steps before it still use it.
  if (InGame::Player* player = Player()) player->LoseMacaronStack(*this, destroyOnHit, canCut, destroyScript);
  OnRemove(decreaseScore);
  if (destroyScript) engine::Destroy(this);
}

// IsCollected is tested first and cleared at the end, so a second call cannot take the value from
// the score again.
void MacaronStack::OnRemove(bool decreaseScore) {
  if (!IsCollected) return;
  CanOrganize = false;
  if (decreaseScore) {
    if (InGame::Player* player = Player()) {
      player->SetCurrentScoreValue(
          SaturatingInt::Add(player->CurrentScoreValue(), -static_cast<int64_t>(MacaronValue)));
    }
  }
  transform().SetParent(LevelNode(), true);
  IsCollected = false;
}

// The collider follows the body: a kinematic macaron becomes a trigger and a dynamic one a solid
// collider. Velocity is cleared in both directions, so no old motion carries over.
void MacaronStack::SetKinematic(bool isKinematic) {
  if (engine::Rigidbody* body = rb.get()) {
    body->SetIsKinematic(isKinematic);
    body->SetVelocity(engine::Vector3::zero());
  }
  if (engine::Collider* collider = macaronCollider.get()) collider->SetIsTrigger(isKinematic);
}

void MacaronStack::TurnAvailable() {
  CanHitPlayer = true;
  CanOrganize = false;
}

void MacaronStack::KillMacaron() {
  transform().SetParent(LevelNode(), true);
  if (engine::Transform* root = meshRoot.get()) root->gameObject().SetActive(false);
  // Destroy is given this component, not its game object; the node has been moved to the level and
  // its meshes hidden by then.
  engine::Destroy(this);
}

// IsCollected stays true here, so the macaron's value remains in the score. Clearing CanInteract
// makes AddToPlayer refuse it from now on.
void MacaronStack::StopMacaron() {
  if (!IsCollected) return;
  transform().SetParent(LevelNode(), true);
  if (InGame::Player* player = Player()) player->StoppedMacaronStackList.emplace_back(*this);
  CanInteract = false;
  CanHitPlayer = false;
  CanOrganize = false;
  IsStopped = true;
}

// Must be called while the macaron is still collected. It only prepares the flight; FixedUpdate
// moves the macaron before its own IsCollected test, so the flight goes on after it has left the
// pile.
void MacaronStack::Explode() {
  if (!IsCollected) return;
  _upTimer += 1.0f;
  _explodeStartPos = transform().position();
  // The random part reaches 4 units at most, so the landing point lies 3 to 11 units further along
  // z.
  engine::Vector3 target = _explodeStartPos + engine::Random::insideUnitSphere() * 4.0f + engine::Vector3{0, 0, 7};
  InGame::Player* player = Player();
  // Without a player the bound is 0, which puts the landing point at x = 0.
  const float bound = player == nullptr ? 0.0f : player->XBound();
  target.x = engine::Mathf::Clamp(target.x, -bound, bound);
  _explodeTargetPos = target;
  _explosionTimer = 1.0f;
  StartCoroutine(DelayHitPlayer());
}

engine::Routine MacaronStack::DelayHitPlayer() {
  // Waiting for the end of the frame lets this override a TurnAvailable call made earlier in the
  // same frame. The macaron then cannot be picked up for 0.5 s, about as long as its flight.
  co_await engine::WaitForEndOfFrame();
  CanHitPlayer = false;
  co_await engine::WaitSeconds(0.5f);
  CanHitPlayer = true;
}

// ---- pieces and decorations ----

void MacaronStack::SetMacaronPieces(bool hasTop, bool hasBottom, bool hasCream) {
  if (_isPiecesSet) return;
  _isPiecesSet = true;
  auto hide = [](engine::render::SkinnedMeshRenderer* piece) {
    if (piece != nullptr) piece->gameObject().SetActive(false);
  };
  auto lower = [](engine::Transform* node, float by) {
    if (node != nullptr) node->SetLocalPosition(node->localPosition() - engine::Vector3{0.0f, by, 0.0f});
  };
  if (!hasTop) {
    TotalYOffsetDiff += topYOffset;
    hide(macaronDoughTopSkinnedMeshRenderer.get());
  }
  if (!hasBottom) {
    TotalYOffsetDiff += bottomYOffset;
    hide(macaronDoughBottomSkinnedMeshRenderer.get());
    // A missing bottom lowers the whole piece root, but missing cream lowers only the top shell,
    // and only if there is one.
    lower(pieceRoot.get(), bottomYOffset);
  }
  if (!hasCream) {
    TotalYOffsetDiff += creamYOffset;
    hide(macaronCreamSkinnedMeshRenderer.get());
    if (hasTop) {
      if (auto* top = macaronDoughTopSkinnedMeshRenderer.get()) lower(&top->transform(), creamYOffset);
    }
  }
}

void MacaronStack::UpgradeMacaron() {
  if (_currentUpgradeLevel >= static_cast<int32_t>(upgradeOpenRootList.size())) return;
  engine::Ref<engine::GameObject> pick = KelvorCore::Scripts::ListExtensions::KvRandomItem(upgradeOpenRootList);
  // An empty pick is replaced by the first entry so that find below locates an element; erase must
  // not be given the end iterator.
  if (pick.get() == nullptr) pick = upgradeOpenRootList.front();
  if (engine::GameObject* object = pick.get()) object->SetActive(true);
  upgradeOpenRootList.erase(std::find(upgradeOpenRootList.begin(), upgradeOpenRootList.end(), pick));
  ++_currentUpgradeLevel;
}

// ---- pulses, settling and flight ----

void MacaronStack::PlayBoing() {
  if (!gameObject().activeInHierarchy()) return;
  StartCoroutine(DelayBoingRoutine());
}

engine::Routine MacaronStack::DelayBoingRoutine() {
  co_await engine::WaitSeconds(CurrentBoingDelayMacaron);
  // Time is added rather than set, so overlapping calls lengthen the pulsing.
  BoingTimerMacaron += boingTime;
}

// Grows to BoingScale and back to 1, taking BoingDuration each way. The flag stays set until the
// second tween ends, which keeps FixedUpdate from starting another pulse meanwhile. Both callbacks
// go through a Ref because the macaron may be destroyed before they run.
void MacaronStack::StartPulse() {
  _isBoingMacaron = true;
  engine::Ref<MacaronStack> self(this);
  engine::tween::Scale(transform(), BoingScale, BoingDuration).SetEase(engine::Ease::OutQuad).OnComplete([self] {
    MacaronStack* macaron = self.get();
    if (macaron == nullptr) return;
    engine::tween::Scale(macaron->transform(), 1.0f, BoingDuration).SetEase(engine::Ease::OutQuad).OnComplete([self] {
      if (MacaronStack* m = self.get()) m->_isBoingMacaron = false;
    });
  });
}

void MacaronStack::FixedUpdate() {
  const float dt = engine::Time::fixedDeltaTime();
  if (_explosionTimer > 0.0f) {
    // The timer falls from 1 by 2 per second, so the flight lasts half a second and t runs from 0
    // to 1. The curve gives the world height directly, not an offset from the start.
    _explosionTimer = std::max(0.0f, _explosionTimer - 2.0f * dt);
    const float t = 1.0f - _explosionTimer;
    const float y = yCurve.length() > 0 ? yCurve.Evaluate(t) : _explodeStartPos.y;
    transform().SetPosition({engine::Mathf::Lerp(_explodeStartPos.x, _explodeTargetPos.x, t), y,
                             engine::Mathf::Lerp(_explodeStartPos.z, _explodeTargetPos.z, t)});
  }
  if (!IsCollected) return;
  if (CanOrganize && BoingTimerMacaron > 0.0f) {
    BoingTimerMacaron -= dt;
    // As long as boing time is left, a new pulse starts whenever the last one has finished.
    if (!_isBoingMacaron) StartPulse();
  }
  if (HasGravity) {
    _upTimer = std::max(0.0f, _upTimer - dt);
    const float target = _upTimer > 0.0f ? _upTimer * LiftPerSecond : 0.0f;
    engine::Vector3 local = transform().localPosition();
    // Closes a share of the gap on each step: at dt = 0.02 it is a tenth, so a height of 1 sinks
    // to 0.9, then 0.81. The cap at 1 prevents overshooting on long steps.
    local.y += (target - local.y) * std::min(1.0f, 5.0f * dt);
    transform().SetLocalPosition(local);
  }
}

// ---- contacts ----

void MacaronStack::OnTriggerEnter(engine::Collider& other) {
  // A loose macaron joins only on touching the player. A collected one pulls in loose macarons it
  // touches, so the pile itself can gather them.
  if (CanHitPlayer && !IsCollected) {
    if (TrackContact::Find<InGame::Player>(other) != nullptr) AddToPlayer(false, true, true);
    return;
  }
  if (!IsCollected) return;
  MacaronStack* loose = TrackContact::Find<MacaronStack>(other);
  if (loose != nullptr && loose != this && loose->CanHitPlayer && !loose->IsCollected) {
    loose->AddToPlayer(false, true, true);
  }
}

}  // namespace Game::Scripts::InGame
