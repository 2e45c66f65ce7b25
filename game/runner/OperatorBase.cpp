/*
 * Takes an operator from its first contact to its pick-up or throw, leaving the arithmetic and
 * pick-up effects to overrides. Trigger contacts lead to OnCollected, which hands the operator to
 * the player, or to HitWrong, which detaches it, hurls it with physics and destroys it.
 * IsTriggered and IsCollected limit it to one pick-up, while _isThrown ends contact handling and
 * lets the throw run once. Awake caches the collider, body and renderer, which later steps test
 * for null before use.
 */
#include "game/runner/OperatorBase.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/FieldContext.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Json.h"
#include "engine/math/Gradient.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "game/frame/Level.h"
#include "game/frame/Singleton.h"
#include "game/hazards/FinishLine.h"
#include "game/hazards/MinionBase.h"
#include "game/runner/CollectableHolderPoint.h"
#include "game/runner/CollectableStack.h"
#include "game/runner/PlayFx.h"
#include "game/runner/Player.h"
#include "game/runner/TrackContact.h"

namespace Game::Scripts::InGame {

using KelvorCore::Scripts::Singleton;

KV_COMPONENT(OperatorBase, "OperatorBase", KV_FIELD(rotateRoot), KV_FIELD(positionRoot), KV_FIELD(hitFx),
             KV_FIELD(textTopRoot), KV_FIELD(textForwardRoot), KV_FIELD(textRoot), KV_METHOD(OnWallHit),
             KV_METHOD(Rotate))

namespace {

// A level's maxScoreForScales when no level is loaded (an operator shown on its own).
constexpr int32_t kDefaultMaxScoreForScales = 100;

void ShakeOnce(engine::Transform& node) {
  // The callback holds a Ref because the node may be destroyed before the shake ends. On
  // completion the scale becomes exactly one, whatever it was before.
  engine::Ref<engine::Transform> target(node);
  engine::tween::ShakeScale(node, 0.4f, 0.1f, 0, 10.0f, true).OnComplete([target] {
    if (engine::Transform* t = target.get()) t->SetLocalScale(engine::Vector3::one());
  });
}

}  // namespace

void OperatorBase::CheckData(const engine::JsonValue& fields, engine::ReadContext& context, bool declaration) {
  const engine::JsonValue* value = fields.Find("hitFx");
  // Leaving hitFx out is an error only in a declaration; setting it to null is an error
  // everywhere.
  if (value == nullptr && declaration) {
    context.Error("an operator needs its hitFx, the effect of its throw");
  } else if (value != nullptr && value->isNull()) {
    engine::ReadContext::Scope scope(context, "hitFx");
    context.Error("an operator needs its hitFx, the effect of its throw");
  }
}

void OperatorBase::Awake() {
  _triggerCollider = GetComponent<engine::Collider>();
  _rb = GetComponent<engine::Rigidbody>();
  _targetRenderer = gameObject().GetComponentInChildren<engine::render::Renderer>(true);
  // The sign moves onto its top holder at the pick-up, in the middle of a run.
  if (engine::Transform* top = textTopRoot.get()) top->ReserveChildren(top->childCount() + 1);
}

engine::render::Renderer* OperatorBase::TargetRenderer() const { return _targetRenderer.get(); }

Player* OperatorBase::GetPlayer() const {
  // The cached Ref is tried first; the registry is asked again only while it is empty, so a player
  // that appears later is still found.
  if (Player* player = _player.get()) return player;
  _player = Singleton::Get<Player>();
  return _player.get();
}

void OperatorBase::OnTriggerEnter(engine::Collider& other) {
  // The checks run in order on the same contact, and _isThrown is tested again after each
  // OnCollected because a refused pick-up throws the operator at once. A minion throws even an
  // operator still standing on the track, whereas touching another operator throws this one only
  // if it has been collected.
  if (_isThrown) return;
  if (Player* runner = TrackContact::Find<Player>(other)) {
    OnCollected(runner->transform());
    if (_isThrown) return;
  }
  if (CollectableStack* tray = TrackContact::Find<CollectableStack>(other); tray != nullptr && tray->IsCollected) {
    OnCollected(tray->transform());
    if (_isThrown) return;
  }
  if (MinionBase* minion = TrackContact::Find<MinionBase>(other)) {
    HitWrong(minion->transform(), true, -5.0f, 2.0f, -2.0f);
    return;
  }
  if (OperatorBase* standing = TrackContact::Find<OperatorBase>(other);
      standing != nullptr && standing != this && IsCollected) {
    HitWrong(standing->transform(), true, -3.0f, 2.0f, -1.0f);
    return;
  }
  if (TrackContact::Find<Finish::FinishLine>(other) != nullptr) HitWrong(transform(), true, -3.0f, 2.0f, -1.0f);
}

void OperatorBase::OnCollected(engine::Transform& hitTransform) {
  if (IsTriggered || IsCollected) return;
  // Both flags are set before the throttle check, so a refused pick-up is final: the operator is
  // thrown and cannot be collected on a later contact.
  IsTriggered = true;
  IsCollected = true;
  ShakeOnce(hitTransform);
  Player* player = GetPlayer();
  if (player == nullptr) return;
  if (!player->CanCollectOperator) {
    HitWrong(transform(), true, -2.0f, 1.1f, -1.0f);
    return;
  }
  PlayCollectFx();
  player->PreventMultipleOperator();
  Rotate();
  if (engine::Transform* sign = textRoot.get(); sign != nullptr && textTopRoot.get() != nullptr) {
    sign->SetParent(textTopRoot.get(), true);
    engine::tween::LocalMove(*sign, engine::Vector3::zero(), 0.2f);
    engine::tween::LocalRotate(*sign, engine::Vector3::zero(), 0.2f);
  }
  engine::tween::Scale(transform(), 1.0f, 0.2f);
  if (engine::Transform* root = positionRoot.get()) engine::tween::LocalMove(*root, engine::Vector3::zero(), 0.2f);
  player->CollectOperator(*this);
}

void OperatorBase::Rotate() {
  if (engine::Transform* root = rotateRoot.get()) {
    engine::tween::LocalRotate(*root, engine::Vector3::zero(), 0.25f).SetEase(engine::Ease::InQuad);
  }
}

void OperatorBase::OnWallHit() { HitWrong(transform(), false, -5.0f, 2.0f, -1.0f); }

void OperatorBase::UpdateColor(float score, const engine::Gradient& colorGradient,
                               const engine::Gradient& emissionGradient, float duration, float overrideMaxScore) {
  engine::render::Renderer* renderer = _targetRenderer.get();
  if (renderer == nullptr) return;
  // An override of zero or less selects the level's maximum. With a maximum of 100, a score of 25
  // samples both gradients at 0.25.
  float max = overrideMaxScore;
  if (max <= 0.0f) {
    const Level* level = Singleton::Get<Level>();
    max = static_cast<float>(level == nullptr ? kDefaultMaxScoreForScales : level->maxScoreForScales);
  }
  const float t = engine::Mathf::InverseLerp(0.0f, max, score);
  const engine::Color newBase = colorGradient.Evaluate(t);
  const engine::Color newEmission = emissionGradient.Evaluate(t);
  // A blend still running would overwrite the new colours, so it is stopped before either the
  // immediate or the gradual change.
  _colorTween.Kill();
  if (duration <= 0.0f) {
    renderer->SetBaseColor(newBase);
    renderer->SetEmissionColor(newEmission);
    return;
  }
  // The blend starts from the colours shown now, so interrupting an earlier one causes no jump.
  const engine::Color oldBase = renderer->baseColor();
  const engine::Color oldEmission = renderer->emissionColor();
  engine::Ref<engine::render::Renderer> target(renderer);
  _colorTween = engine::tween::Float(
      0.0f, 1.0f, duration,
      [target, oldBase, oldEmission, newBase, newEmission](float k) {
        if (engine::render::Renderer* r = target.get()) {
          r->SetBaseColor(engine::Color::Lerp(oldBase, newBase, k));
          r->SetEmissionColor(engine::Color::Lerp(oldEmission, newEmission, k));
        }
      },
      this);
}

void OperatorBase::HitWrong(engine::Transform& hitTransform, bool shake, float explosionYOffset, float upMod,
                            float zMod) {
  // Several contacts may ask for a throw; only the first gets through, so the effect, the forces
  // and the destruction happen once.
  if (_isThrown) return;
  _isThrown = true;
  // The player's last operator is cleared only if it is this one; a newer operator keeps its
  // place.
  if (Player* runner = GetPlayer(); runner != nullptr && runner->LastOperator().get() == this) {
    runner->SetLastOperator({});
  }
  PlayFx::CrashObstacle();
  const Level* level = Singleton::Get<Level>();
  engine::Transform* levelNode = level == nullptr ? nullptr : const_cast<engine::Transform*>(&level->transform());
  if (!hitFx.empty()) {
    const engine::Vector3 at = transform().position() + engine::Vector3{0.0f, 2.0f, 0.0f};
    (void)engine::Instantiate(hitFx, at, engine::Quaternion::identity(), levelNode);
  }
  if (engine::Transform* root = positionRoot.get()) engine::tween::LocalMove(*root, engine::Vector3::zero(), 0.1f);
  // The throw ends any jump or merge still moving it; the gap it held open behind the main tray
  // closes again. Only an operator sitting on the main tray holds that gap.
  engine::tween::Kill(transform());
  Player* player = GetPlayer();
  // This relies on the current parent, so it has to be worked out before the operator is moved
  // under the level node below.
  const bool onMainTray = player != nullptr && !player->frontCollectableHolderPointsList.empty() &&
                          player->frontCollectableHolderPointsList[0].get() != nullptr &&
                          transform().parent() == &player->frontCollectableHolderPointsList[0]->transform();
  if (onMainTray && player->frontCollectableHolderPointsList.size() > 1) {
    CollectableHolderPoint* second = player->frontCollectableHolderPointsList[1].get();
    // Slot 1 is touched only while it is marked as operating. Its tray, if there is one, then
    // returns to the distance that suits its own scale.
    if (second != nullptr && second->IsOperating) {
      second->IsOperating = false;
      if (CollectableStack* tray = second->CollectedCollectable.get()) {
        second->AdjustOffsetZ(tray->GetHolderDistanceByScale());
      }
    }
  }
  transform().SetParent(levelNode, true);
  if (engine::Rigidbody* body = _rb.get()) {
    // The body must stop being kinematic first, since forces do not move a kinematic body.
    body->SetIsKinematic(false);
    const int a = engine::Random::Range(-2, 2);
    const float r = engine::Random::Range(1.0f, 1.2f);
    const engine::Vector3 hit = hitTransform.position();
    // The blast starts below the hit object and at a smaller z, with a random sideways shift. For
    // a refused pick-up at (0, 1, 10) with a = 1 and r = 1.1 the origin is (1.1, -1, 9), which
    // pushes the operator up, towards larger z and towards negative x.
    const engine::Vector3 from{hit.x + r * static_cast<float>(a), hit.y + explosionYOffset, hit.z + zMod};
    body->AddExplosionForce(1500.0f, from, 20.0f, upMod);
    body->AddForce(engine::Vector3{0.0f, -150.0f, 0.0f});
  }
  if (engine::Collider* trigger = _triggerCollider.get()) trigger->SetEnabled(false);
  if (shake) ShakeOnce(hitTransform);
  engine::Ref<engine::GameObject> object(gameObject());
  // This must start after the Kill above, which would otherwise end it and the destruction that
  // hangs on its completion. The 0.2 s delay plus 1 s of shrinking makes 1.2 s, and the Ref covers
  // an object destroyed sooner by something else.
  engine::tween::Scale(transform(), 0.0f, 1.0f).SetEase(engine::Ease::InQuad).SetDelay(0.2f).OnComplete([object] {
    if (engine::GameObject* o = object.get()) engine::Destroy(o);
  });
}

}  // namespace Game::Scripts::InGame
