/*
 * Gives a tray its value, shows that value as a number, a scale and a colour, and moves the tray
 * into and out of the runner's column. Start settles the value; contacts then pass through
 * HandleContact to AddToPlayer, which sets the state flags before the Player assigns a slot.
 * RemoveFromPlayerOnInteract works the other way: the Player is told first, while the tray still
 * holds its slot, and OnRemove then clears the slot and flags. FixedUpdate drives the knock-off
 * flight, the pulses and the hole probe. Delayed callbacks hold a Ref and check it, because the
 * tray may be gone when they run.
 */
#include "game/runner/CollectableStack.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/anim/Animator.h"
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
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/Tween.h"
#include "game/frame/GameManager.h"
#include "game/frame/Level.h"
#include "game/frame/LevelManager.h"
#include "game/frame/Singleton.h"
#include "game/hazards/CutRoad.h"
#include "game/runner/CollectableHolderPoint.h"
#include "game/runner/PlayFx.h"
#include "game/runner/Player.h"
#include "game/runner/SaturatingInt.h"
#include "game/services/AudioManager.h"
#include "game/upgrades/UpgradeValues.h"

namespace Game::Scripts::InGame {

using KelvorCore::Scripts::Singleton;

// CheckData looks up valueText and triggerCollider by these same names as strings, so renaming
// either field means changing both places.
KV_COMPONENT(CollectableStack, "CollectableStack", KV_FIELD(collectPoint), KV_FIELD(useOverrideMaxValue),
             KV_FIELD(overrideMaxValue), KV_FIELD(ignoreBoing), KV_FIELD(mainAnimator), KV_FIELD(holeLayer),
             KV_FIELD(yCurve), KV_FIELD(rb), KV_FIELD(triggerCollider), KV_FIELD(hitParticle), KV_FIELD(valueText),
             KV_FIELD(valueTextFitDigits),
             KV_FIELD(baseRenderer), KV_FIELD(armRenderer), KV_FIELD(rotateRoot), KV_FIELD(positionRoot),
             KV_FIELD(externalRoot), KV_FIELD(damageNumberTemplate), KV_FIELD(damageNumberSpawnTransformList),
             KV_FIELD(modelRoot), KV_FIELD(boingTime), KV_FIELD(boingDelay), KV_FIELD(scaleCurve), KV_FIELD(gradient),
             KV_FIELD(gradientEmission), KV_FIELD(gradientColorCollectable), KV_FIELD(gradientEmissionColorCollectable),
             KV_FIELD(negativeGradient), KV_FIELD(negativeGradientEmission), KV_FIELD(negativeGradientColorCollectable),
             KV_FIELD(negativeGradientEmissionColorCollectable), KV_FIELD(textTopRoot), KV_FIELD(textForwardRoot),
             KV_FIELD(textRoot), KV_FIELD(randomLevelMultiplierCurve), KV_FIELD(ignoreRandomMultiplier),
             KV_FIELD(upgradeFrom), KV_FIELD(levelCurve), KV_FIELD(boingRoot), KV_METHOD(Kill), KV_METHOD(OnWallHit),
             KV_METHOD(DisableModel), KV_METHOD(Rotate), KV_METHOD(PlayHitFx))

namespace {

// Kept thin so that a hole counts only when it lies under the tray's own position, not merely
// under its edge.
constexpr float kHoleCastRadius = 0.1f;
// A level's maxScoreForScales when no level is loaded (a tray shown on its own).
constexpr int32_t kDefaultMaxScoreForScales = 100;
constexpr float kHoleCastDistance = 100.0f;

// The object a contact belongs to: the collider's own, or its body's when that differs.
template <class T>
T* FindOnContact(engine::Collider& other) {
  if (T* found = other.gameObject().GetComponent<T>()) return found;
  if (engine::Rigidbody* body = other.attachedRigidbody()) return body->gameObject().GetComponent<T>();
  return nullptr;
}

}  // namespace

// An explicit null is an error in any data, while an absent field is an error only when
// declaration is set. Data that is not a declaration may therefore leave both fields out.
void CollectableStack::CheckData(const engine::JsonValue& fields, engine::ReadContext& context, bool declaration) {
  for (const char* required : {"valueText", "triggerCollider"}) {
    const engine::JsonValue* value = fields.Find(required);
    if (value == nullptr && declaration) {
      context.Error(std::string("a tray needs its ") + required);
    } else if (value != nullptr && value->isNull()) {
      // The scope puts the field's name on the error's path; a missing field has no value of its
      // own to point at.
      engine::ReadContext::Scope scope(context, required);
      context.Error(std::string("a tray needs its ") + required);
    }
  }
}

engine::Animator* CollectableStack::MainAnimator() const { return mainAnimator.get(); }
engine::Collider* CollectableStack::TriggerCollider() const { return triggerCollider.get(); }
engine::render::TextLabel* CollectableStack::ValueText() const { return valueText.get(); }
engine::Transform* CollectableStack::PositionRoot() const { return positionRoot.get(); }
engine::Transform* CollectableStack::ExternalRoot() const { return externalRoot.get(); }

// The runner is looked up once and kept in the mutable _player; the registry is asked again only
// when that reference comes back empty. CurrentLevel, by contrast, asks the registry on every
// call.
Player* CollectableStack::GetPlayer() const {
  if (Player* player = _player.get()) return player;
  _player = Singleton::Get<Player>();
  return _player.get();
}

Level* CollectableStack::CurrentLevel() const { return Singleton::Get<Level>(); }

engine::Transform* CollectableStack::LevelNode() const {
  Level* level = CurrentLevel();
  return level == nullptr ? nullptr : &level->transform();
}

// The override wins even when it is 0 or negative, since only the flag is tested.
int32_t CollectableStack::MaxValue() const {
  if (useOverrideMaxValue) return overrideMaxValue;
  Level* level = CurrentLevel();
  return level == nullptr ? kDefaultMaxScoreForScales : level->maxScoreForScales;
}

// Zero counts as positive. The choice follows IsCollected at the moment of the call, so a tray
// that changes hands needs a colour update after the flag has changed, not before.
const engine::Gradient& CollectableStack::ColorGradient() const {
  if (TotalValue < 0) return IsCollected ? negativeGradient : negativeGradientColorCollectable;
  return IsCollected ? gradient : gradientColorCollectable;
}

const engine::Gradient& CollectableStack::EmissionGradient() const {
  if (TotalValue < 0) return IsCollected ? negativeGradientEmission : negativeGradientEmissionColorCollectable;
  return IsCollected ? gradientEmission : gradientEmissionColorCollectable;
}

// The order decides which value wins: the random-level multiplier scales the designer value, then
// an upgrade value replaces the result outright, and only then is TotalValue set and shown.
void CollectableStack::Start() {
  auto* levelManager = Singleton::Get<Managers::LevelManager>();
  if (levelManager != nullptr && levelManager->IsRandom() && !ignoreRandomMultiplier &&
      randomLevelMultiplierCurve.length() > 0) {
    float t = 0.0f;
    if (auto* game = Singleton::Get<Managers::GameManager>()) {
      t = static_cast<float>(game->GetActiveSaveData().playedRandomLevelCount);
    }
    // Holds the multiplier at the curve's last key however many random levels have been played.
    // With a last key at 20, the 35th level evaluates at 20.
    t = std::min(t, randomLevelMultiplierCurve.keys().back().time);
    _randomMultiplier = randomLevelMultiplierCurve.Evaluate(t);
    // Floor rounds toward minus infinity, so a multiplier of 1.5 turns 5 into 7 but -5 into -8.
    // The product is taken as a double, so the conversion back to 32 bits can saturate.
    collectPoint = SaturatingInt::FromDouble(std::floor(static_cast<double>(_randomMultiplier) * collectPoint));
  }
  // -1 is the store's "no upgrade has set it yet": keep the designer value then.
  if (upgradeFrom && KelvorCore::GenericSystems::UpgradeValues::CurrentLevelValue() >= 0) {
    collectPoint = KelvorCore::GenericSystems::UpgradeValues::CurrentLevelValue();
  }
  TotalValue = collectPoint;
  UpdateLocalCollectable();
  SubscribeUpdateGlobal();
}

void CollectableStack::OnDestroy() { UnsubscribeUpdateGlobal(); }

// Does nothing when a subscription already exists, so the tray cannot be notified twice for one
// score change.
void CollectableStack::SubscribeUpdateGlobal() {
  Level* level = CurrentLevel();
  if (level == nullptr || _updateGlobal) return;
  // Remembers which level holds the subscription, so that unsubscribing goes to that level even if
  // the registry has since moved on to another.
  _subscribedLevel = level;
  engine::Ref<CollectableStack> self(this);
  _updateGlobal = level->UpdateByHighestScoreAction.Subscribe([self](float score) {
    if (CollectableStack* tray = self.get()) tray->UpdateGlobal(score);
  });
}

// Can be called repeatedly: the first call empties _subscribedLevel, so when OnDestroy follows
// OnRemove it finds nothing left to undo.
void CollectableStack::UnsubscribeUpdateGlobal() {
  if (Level* level = _subscribedLevel.get()) level->UpdateByHighestScoreAction.Unsubscribe(_updateGlobal);
  _updateGlobal = {};
  _subscribedLevel.Reset();
}

// ---- value and presentation ----

void CollectableStack::SetTotalValue(int32_t value) {
  // collectPoint is written too, because Start copies it into TotalValue; a value set before Start
  // would otherwise be overwritten by the designer's.
  collectPoint = value;
  TotalValue = value;
  UpdateLocalCollectable();
}

void CollectableStack::IncreaseTotalValue(int32_t amount) {
  TotalValue = SaturatingInt::Add(TotalValue, amount);
  UpdateLocalCollectable();
}

void CollectableStack::DecreaseTotalValue(int32_t amount) {
  // The amount is widened to 64 bits before it is negated, as the negative of the lowest 32-bit
  // value does not fit in 32 bits. Taking 8 from 5 gives 0, not -3.
  TotalValue = std::max(SaturatingInt::Add(TotalValue, -static_cast<int64_t>(amount)), 0);
  UpdateLocalCollectable();
}

// Changes only the cap; size and colour follow at the next UpdateLocalCollectable.
void CollectableStack::SetOverrideMax(bool useOverride, int32_t targetValue) {
  useOverrideMaxValue = useOverride;
  overrideMaxValue = targetValue;
}

void CollectableStack::SetCollider(bool enabled) {
  if (engine::Collider* collider = triggerCollider.get()) collider->SetEnabled(enabled);
}

void CollectableStack::UpdateValueText() {
  engine::render::TextLabel* text = valueText.get();
  if (text == nullptr) return;
  text->text = std::to_string(TotalValue);
  // The label's own size is taken once, while still unshrunk; -1 marks it as not yet read. Reading
  // it on later calls would shrink an already shrunken size again.
  if (_valueTextSize < 0.0f) _valueTextSize = text->characterSize;
  // The minus sign is not counted as a digit. With valueTextFitDigits at 3, "12345" is drawn at
  // 3/5 of the label's size and "-123" at full size.
  const int32_t digits = static_cast<int32_t>(text->text.size()) - (TotalValue < 0 ? 1 : 0);
  text->characterSize = valueTextFitDigits > 0 && digits > valueTextFitDigits
                            ? _valueTextSize * static_cast<float>(valueTextFitDigits) / static_cast<float>(digits)
                            : _valueTextSize;
}

void CollectableStack::UpdateLocalCollectable() {
  UpdateValueText();
  const float max = static_cast<float>(MaxValue());
  const float value = static_cast<float>(TotalValue);
  // For negative values t runs from 0 at -max to 1 at zero, the reverse of UpdateColor. With a cap
  // of 100, a value of -25 gives 0.75 here for the scale but 0.25 there for the colour.
  const float t = TotalValue >= 0 ? engine::Mathf::InverseLerp(0.0f, max, value)
                                  : engine::Mathf::InverseLerp(-max, 0.0f, value);
  const float scale = scaleCurve.length() > 0 ? scaleCurve.Evaluate(t) : 1.0f;
  // Stops the previous scale tween first, or two tweens would pull the same scale toward different
  // sizes when values change in quick succession.
  _scaleTween.Kill();
  _scaleTween = engine::tween::Scale(transform(), scale, 0.2f);
  UpdateColor(value, 0.0f, 0.0f);
  SetHolderDistance();
}

// The score gives the position on the gradient, but the sign of TotalValue picks which gradient is
// used. An overrideMaxScore of 0 or less means the tray's own MaxValue, and a duration of 0 or
// less applies the colour at once. Without a baseRenderer the arm is not coloured either, since
// the old colours are read from the base.
void CollectableStack::UpdateColor(float score, float duration, float overrideMaxScore) {
  engine::render::Renderer* base = baseRenderer.get();
  if (base == nullptr) return;
  const engine::Color oldBase = base->baseColor();
  const engine::Color oldEmission = base->emissionColor();
  const float max = overrideMaxScore > 0.0f ? overrideMaxScore : static_cast<float>(MaxValue());
  const float t = score >= 0.0f ? engine::Mathf::InverseLerp(0.0f, max, score)
                                : engine::Mathf::InverseLerp(0.0f, -max, score);
  const engine::Color newBase = ColorGradient().Evaluate(t);
  const engine::Color newEmission = EmissionGradient().Evaluate(t);
  engine::Ref<CollectableStack> self(this);
  auto apply = [self](engine::Color baseColor, engine::Color emission) {
    CollectableStack* tray = self.get();
    if (tray == nullptr) return;
    for (engine::render::Renderer* renderer : {tray->baseRenderer.get(), tray->armRenderer.get()}) {
      if (renderer == nullptr) continue;
      renderer->SetBaseColor(baseColor);
      renderer->SetEmissionColor(emission);
    }
  };
  // A blend still running must stop before the new colour is set, or its next step would paint
  // over it.
  _colorTween.Kill();
  if (duration > 0.0f) {
    _colorTween = engine::tween::Float(
        0.0f, 1.0f, duration,
        [apply, oldBase, oldEmission, newBase, newEmission](float k) {
          apply(engine::Color::Lerp(oldBase, newBase, k), engine::Color::Lerp(oldEmission, newEmission, k));
        },
        this);
  } else {
    apply(newBase, newEmission);
  }
}

// A local z scale of 1 asks for 1.5 units and a scale of 2 for 2 units.
float CollectableStack::GetHolderDistanceByScale() const { return transform().localScale().z * 0.5f + 1.0f; }

void CollectableStack::SetHolderDistance() {
  CollectableHolderPoint* slot = CollectablePointHolder.get();
  // A slot marked IsOperating keeps its present spacing; the request is dropped, not queued.
  if (slot == nullptr || slot->IsOperating) return;
  slot->AdjustOffsetZ(GetHolderDistanceByScale());
}

// Unlike UpdateLocalCollectable, this leaves scale and colour alone, so a merge elsewhere does not
// restart their changes on every subscribed tray.
void CollectableStack::UpdateGlobal(float /*highestScore*/) {
  if (engine::render::TextLabel* text = valueText.get()) text->text = std::to_string(TotalValue);
  SetHolderDistance();
}

void CollectableStack::DisableModel() {
  if (engine::GameObject* model = modelRoot.get()) model->SetActive(false);
}

// Brings rotateRoot back to zero local rotation over 0.25 s; it does not keep it turning.
void CollectableStack::Rotate() {
  if (engine::Transform* root = rotateRoot.get()) {
    engine::tween::LocalRotate(*root, engine::Vector3::zero(), 0.25f).SetEase(engine::Ease::InQuad);
  }
}

// ---- joining and leaving the column ----

void CollectableStack::AddToPlayer(bool isFirst) {
  if (!CanInteract) return;
  Player* player = GetPlayer();
  if (player == nullptr || !player->CanEarnCollectableStack()) return;
  // The flags go first: UpdateLocalCollectable below picks the carried gradients by IsCollected,
  // and with CanHitPlayer off further contacts in OnTriggerStay cannot add the tray a second time.
  IsCollected = true;
  CanHitPlayer = false;
  CanOrganize = true;
  try {
    MoveTextTo(textTopRoot.get());
    if (engine::Transform* root = rotateRoot.get()) engine::tween::LocalRotate(*root, engine::Vector3::zero(), 0.2f);
    if (engine::Transform* root = positionRoot.get()) engine::tween::LocalMove(*root, engine::Vector3::zero(), 0.2f);
    UpdateLocalCollectable();
    player->EarnCollectableStack(*this);
    // The spacing above was asked before the tray had a slot: give the new slot its spacing now,
    // or a large tray overlaps the one before it until the next merge.
    SetHolderDistance();
    if (!isFirst) {
      if (TotalValue < 0) {
        PlayFx::CollectStackNegative();
      } else {
        PlayFx::CollectStack();
      }
    }
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("CollectableStack: joining the column failed: ") + error.what(), this);
  }
}

void CollectableStack::MoveTextTo(engine::Transform* anchor) {
  engine::Transform* text = textRoot.get();
  if (text == nullptr || anchor == nullptr) return;
  // The new parent must be set before the tweens start, as their zero targets are meant relative
  // to the anchor.
  text->SetParent(anchor, true);
  engine::tween::LocalMove(*text, engine::Vector3::zero(), 0.2f);
  engine::tween::LocalRotate(*text, engine::Vector3::zero(), 0.2f);
}

void CollectableStack::RemoveFromPlayerOnInteract(bool destroyOnHit, bool canCut, bool destroyScript,
                                                  bool destroyInstant, bool reorder, bool useDeathAnimation,
                                                  bool finishWin) {
  if (!IsCollected) return;
  if (Player* player = GetPlayer()) {
    // Called before OnRemove, so the column can still find the tray in its slot and see it as
    // carried.
    player->LoseCollectableStack(*this, destroyOnHit, canCut, destroyScript, reorder, useDeathAnimation, finishWin);
  }
  // Harmless if the tray has already been detached during the call above, as OnRemove returns at
  // once when IsCollected is false.
  OnRemove();
  if (destroyScript) engine::Destroy(this);
  if (destroyInstant) Kill();
}

void CollectableStack::OnRemove() {
  if (!IsCollected) return;
  if (Player* player = GetPlayer()) player->LastScore = TotalValue;
  CanOrganize = false;
  UnsubscribeUpdateGlobal();
  if (CollectableHolderPoint* slot = CollectablePointHolder.get()) {
    // The slot is emptied only if it still names this tray; if another tray has taken it
    // meanwhile, that one must stay.
    if (slot->CollectedCollectable == this) slot->SetCollectedCollectable(nullptr);
  }
  CollectablePointHolder.Reset();
  transform().SetParent(LevelNode(), true);
  IsCollected = false;
}

// Makes the tray collectable by touch again. CanInteract is left as it is, so a fallen tray still
// refuses every pick-up.
void CollectableStack::TurnAvailable() {
  CanHitPlayer = true;
  CanOrganize = false;
}

void CollectableStack::Kill() {
  transform().SetParent(LevelNode(), true);
  if (engine::GameObject* model = modelRoot.get()) model->SetActive(false);
  // Everything else of the tray goes with its model, the same frame: its number, its damage
  // popups and its trigger volume, which would otherwise float on over the track.
  gameObject().SetActive(false);
  engine::Destroy(&gameObject());
}

// The tray leaves the column first, then the effect is placed at its position, and only then is it
// retired. A loose tray skips the first step but still gets the effect and is retired.
void CollectableStack::OnWallHit() {
  RemoveFromPlayerOnInteract(true, true, false, false, true, false, false);
  PlayHitFx();
  Kill();
}

void CollectableStack::PlayHitFx() {
  // Without a particle the crash effect from PlayFx is skipped as well, not just the spawned
  // prefab.
  if (hitParticle.empty()) return;
  PlayFx::CrashObstacle();
  const engine::Vector3 at = transform().position() + engine::Vector3{0.0f, 2.0f, 0.0f};
  (void)engine::Instantiate(hitParticle, at, engine::Quaternion::identity(), LevelNode());
}

void CollectableStack::ShakeTarget(engine::Transform& node) {
  engine::Ref<engine::Transform> target(node);
  engine::tween::ShakeScale(node, 0.2f, 0.3f, 2, 10.0f, true).OnComplete([target] {
    // Ends on a scale of exactly one, whatever the shake left behind, so nodes passed in should
    // have a rest scale of one.
    if (engine::Transform* t = target.get()) t->SetLocalScale(engine::Vector3::one());
  });
}

void CollectableStack::HitWrong(engine::Transform& hitTransform, bool shake, float explosionYOffset, float upMod,
                                float zMod) {
  PlayHitFx();
  if (engine::Transform* root = positionRoot.get()) engine::tween::LocalMove(*root, engine::Vector3::zero(), 0.1f);
  transform().SetParent(LevelNode(), true);
  engine::Rigidbody* body = rb.get();
  if (body != nullptr) {
    // Must come before the forces, since a kinematic body does not respond to them.
    body->SetIsKinematic(false);
    const int a = engine::Random::Range(-2, 2);
    const float r = engine::Random::Range(1.0f, 1.2f);
    const engine::Vector3 hit = hitTransform.position();
    // The blast starts beside the struck object by a random sideways step: a = -1 with r = 1.1
    // puts it 1.1 units to the negative x side, and a = 0 puts it level with the object.
    const engine::Vector3 from{hit.x + r * static_cast<float>(a), hit.y + explosionYOffset, hit.z + zMod};
    body->AddExplosionForce(1500.0f, from, 20.0f, upMod);
    body->AddForce(engine::Vector3{0.0f, -150.0f, 0.0f});
  }
  // With its trigger off, the flying tray makes no more contacts while it shrinks.
  SetCollider(false);
  if (shake) ShakeTarget(hitTransform);
  engine::Ref<engine::GameObject> object(gameObject());
  engine::tween::Scale(transform(), 0.0f, 1.0f).SetEase(engine::Ease::InQuad).SetDelay(0.2f).OnComplete([object] {
    if (engine::GameObject* o = object.get()) engine::Destroy(o);
  });
}

// For the first tray the value goes to both tray and score with no pop-up, whatever the other
// flags say. For the others, a tray of 10 given 5 becomes 15 and scores 5 when increaseTrayValue
// is set; otherwise it stays at 10 and scores its whole 10. The label, scale and colour are not
// refreshed here.
void CollectableStack::SpawnDamage(int32_t value, bool increaseTrayValue, bool showText, bool isFirst) {
  if (!IsCollected) return;
  Player* player = GetPlayer();
  if (isFirst) {
    TotalValue = SaturatingInt::Add(TotalValue, value);
    if (player != nullptr) player->SetCurrentScoreValue(SaturatingInt::Add(player->CurrentScoreValue(), value));
    return;
  }
  if (increaseTrayValue) TotalValue = SaturatingInt::Add(TotalValue, value);
  const int32_t shown = increaseTrayValue ? value : TotalValue;
  if (showText && !damageNumberTemplate.empty()) {
    // One pop-up is made on first need and reused afterwards. If it cannot be made, only the
    // number is missing; the score below is still added.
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

// ---- pulses, flights and holes ----

void CollectableStack::PlayBoing() {
  // A tray that fell this frame is still in the column until the frame ends: it has no pulse.
  if (!gameObject().activeInHierarchy() || IsDestroyPending() || gameObject().IsDestroyPending()) return;
  StartCoroutine(BoingAfterDelay(CurrentBoingDelay));
}

engine::Routine CollectableStack::BoingAfterDelay(float delay) {
  co_await engine::WaitSeconds(delay);
  // Requests add up in BoingTimer, which FixedUpdate counts down even while a pulse is playing. A
  // pulse takes 0.4 s up and down, so one request of 0.09 s gives a single pulse, and a second
  // follows only if time is left after the first.
  BoingTimer += boingTime;
}

void CollectableStack::StartPulse() {
  engine::Transform* root = boingRoot.get();
  if (root == nullptr) return;
  _isBoing = true;
  engine::Ref<CollectableStack> self(this);
  engine::tween::Scale(*root, BoingScaleMultiplier, BoingDuration).SetEase(engine::Ease::OutQuad).OnComplete([self] {
    CollectableStack* tray = self.get();
    if (tray == nullptr) return;
    engine::Transform* node = tray->boingRoot.get();
    if (node == nullptr) {
      // _isBoing has to be cleared on this path too, or FixedUpdate would never start another
      // pulse.
      tray->_isBoing = false;
      return;
    }
    engine::tween::Scale(*node, 1.0f, BoingDuration).SetEase(engine::Ease::OutQuad).OnComplete([self] {
      if (CollectableStack* t = self.get()) t->_isBoing = false;
    });
  });
}

void CollectableStack::Explode() {
  if (!IsCollected) return;
  _explodeStartPos = transform().position();
  // The random part reaches up to 4 units in any direction and 7 are added along z, so the landing
  // point lies 3 to 11 units ahead.
  engine::Vector3 target = _explodeStartPos + engine::Random::insideUnitSphere() * 4.0f + engine::Vector3{0, 0, 7};
  Player* player = GetPlayer();
  // Without a runner the bound is 0, which sends the tray to the middle of the track at x = 0.
  const float bound = player == nullptr ? 0.0f : player->XBound();
  target.x = engine::Mathf::Clamp(target.x, -bound, bound);
  _explodeTargetPos = target;
  // Starts the flight that FixedUpdate plays; the tray is not detached from the column here.
  _explosionTimer = 1.0f;
}

void CollectableStack::FixedUpdate() {
  const float dt = engine::Time::fixedDeltaTime();
  if (_explosionTimer > 0.0f) {
    // The timer falls by 2 per second, so the flight lasts 0.5 s: at a step of 0.02 s, t grows by
    // 0.04 over 25 steps.
    _explosionTimer -= 2.0f * dt;
    const float t = 1.0f - _explosionTimer;
    const float y = yCurve.length() > 0 ? yCurve.Evaluate(t) : _explodeStartPos.y;
    transform().SetPosition({engine::Mathf::Lerp(_explodeStartPos.x, _explodeTargetPos.x, t), y,
                             engine::Mathf::Lerp(_explodeStartPos.z, _explodeTargetPos.z, t)});
  }
  // The flight above runs before this check because a knocked-off tray must keep flying after it
  // has stopped being carried.
  if (!IsCollected) return;
  if (CanOrganize && !ignoreBoing && BoingTimer > 0.0f) {
    BoingTimer -= dt;
    if (!_isBoing) StartPulse();
  }
  if (CanInteract) CheckHole();
}

void CollectableStack::CheckHole() {
  // A revived main tray spends its first second with its trigger off so that the hazard it was
  // lost to cannot take it again; the gap it fell into is such a hazard, right under it.
  if (const engine::Collider* trigger = triggerCollider.get(); trigger != nullptr && !trigger->enabled()) {
    if (const Player* player = Singleton::Get<Player>(); player != nullptr && player->MainCollectable.get() == this) return;
  }
  // Only the collider this cast returns is examined: the tray falls if a CutRoad is found on it or
  // on its body's object.
  const auto hit = engine::Physics::SphereCast(transform().position(), kHoleCastRadius, engine::Vector3{0, -1, 0},
                                               kHoleCastDistance, holeLayer);
  if (!hit || hit->collider == nullptr) return;
  if (FindOnContact<CutRoad>(*hit->collider) == nullptr) return;
  Fall();
}

void CollectableStack::Fall() {
  if (engine::Rigidbody* body = rb.get()) body->SetIsKinematic(false);
  RemoveFromPlayerOnInteract(false, true, false, false, true, false, false);
  if (auto* audio = Singleton::Get<KelvorCore::Scripts::AudioManager>()) audio->PlaySfxAudio("SFX_Fall", false);
  // Keeps the tray out of play for good: AddToPlayer and HandleContact both refuse it from here
  // on.
  CanInteract = false;
}

// ---- contacts ----

void CollectableStack::OnTriggerEnter(engine::Collider& other) { HandleContact(other); }

// A tray refused by a full column is still touching the runner when a slot frees up.
void CollectableStack::OnTriggerStay(engine::Collider& other) {
  if (CanHitPlayer || IsCollected) HandleContact(other);
}

// A loose tray looks only for the runner, and a carried one only for loose trays. When two trays
// touch, therefore, just the carried one acts, and the pair is handled once. A column that cannot
// take more stops both cases up front.
void CollectableStack::HandleContact(engine::Collider& other) {
  Player* player = GetPlayer();
  if (player == nullptr || !player->CanEarnCollectableStack()) return;
  if (CanHitPlayer) {
    if (!CanInteract || FindOnContact<Player>(other) == nullptr) return;
    if (engine::Transform* root = positionRoot.get()) ShakeTarget(*root);
    AddToPlayer(false);
    return;
  }
  if (!IsCollected) return;
  CollectableStack* loose = FindOnContact<CollectableStack>(other);
  if (loose == nullptr || loose == this || !loose->CanHitPlayer || !loose->CanInteract) return;
  if (engine::Transform* root = positionRoot.get()) ShakeTarget(*root);
  if (engine::Transform* root = loose->positionRoot.get()) ShakeTarget(*root);
  loose->AddToPlayer(false);
}

}  // namespace Game::Scripts::InGame
