#pragma once
// A tray: a scene object with an integer value that it shows as text and expresses through its
// size and colour. Loose trays stand on the track and join the runner's column when the runner
// or a carried tray touches them; the main tray, the first of the column, is a tray too. Trays
// detect their own contacts and holes and call into the runner (Player) for the column.
//
// Loose: CanHitPlayer, not carried. Carried: IsCollected, CanOrganize. From carried a tray is
// merged and retired, retired (wall hit, Kill), knocked off (flies 0.5 s, then loose again),
// thrown (HitWrong: physics, shrinks, destroyed after 1.2 s) or fallen (into a hole; never
// collected again).
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/data/AssetRef.h"
#include "engine/data/Registration.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Animator;
class JsonValue;
class ReadContext;
class Collider;
class GameObject;
class Prefab;
class Rigidbody;
class Transform;
namespace camera {
class FloatingNumber;
}
namespace render {
class Renderer;
class TextLabel;
}  // namespace render
}  // namespace engine

namespace Game::Scripts::Managers {
class LevelManager;
}

namespace Game::Scripts::InGame {

class CollectableHolderPoint;
class Level;
class Player;

class CollectableStack : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(CollectableStack);
  // Refuses a tray without its value text or its trigger volume, which every tray relies on.
  static void CheckData(const engine::JsonValue& fields, engine::ReadContext& context, bool declaration);

  // Designer values.
  int32_t collectPoint = 0;  // base value
  bool useOverrideMaxValue = false;
  int32_t overrideMaxValue = 0;
  bool ignoreBoing = false;
  engine::Ref<engine::Animator> mainAnimator;  // "Run", "Collect", "Death", "Rush"
  engine::LayerMask holeLayer;                 // searched for holes under a carried tray
  engine::AnimationCurve yCurve;               // world height over the knock-off flight, t in 0..1
  engine::Ref<engine::Rigidbody> rb;           // kinematic while carried
  engine::Ref<engine::Collider> triggerCollider;
  engine::AssetRef<engine::Prefab> hitParticle;  // spawned 2 units above a struck tray
  engine::Ref<engine::render::TextLabel> valueText;
  // A number of more digits than this shrinks to this many digits' width (0: never), so a big
  // main tray's number keeps clear of what stands beside the column.
  int32_t valueTextFitDigits = 0;
  engine::Ref<engine::render::Renderer> baseRenderer;
  engine::Ref<engine::render::Renderer> armRenderer;  // optional
  engine::Ref<engine::Transform> rotateRoot;
  engine::Ref<engine::Transform> positionRoot;
  engine::Ref<engine::Transform> externalRoot;
  engine::PrefabRef<engine::camera::FloatingNumber> damageNumberTemplate;
  std::vector<engine::Ref<engine::Transform>> damageNumberSpawnTransformList;
  engine::Ref<engine::GameObject> modelRoot;
  float boingTime = 0.09f;   // seconds of pulsing added per pulse request
  float boingDelay = 0.05f;  // pulse delay step per tray of the column
  engine::AnimationCurve scaleCurve;  // normalised value -> uniform scale
  engine::Gradient gradient;
  engine::Gradient gradientEmission;
  engine::Gradient gradientColorCollectable;
  engine::Gradient gradientEmissionColorCollectable;
  engine::Gradient negativeGradient;
  engine::Gradient negativeGradientEmission;
  engine::Gradient negativeGradientColorCollectable;
  engine::Gradient negativeGradientEmissionColorCollectable;
  engine::Ref<engine::Transform> textTopRoot;
  engine::Ref<engine::Transform> textForwardRoot;
  engine::Ref<engine::Transform> textRoot;
  engine::AnimationCurve randomLevelMultiplierCurve;
  bool ignoreRandomMultiplier = false;
  bool upgradeFrom = false;  // start with the start-value upgrade's value
  engine::AnimationCurve levelCurve;  // kept for layouts
  engine::Ref<engine::Transform> boingRoot;

  // Run-time state.
  engine::Ref<CollectableHolderPoint> CollectablePointHolder;
  int32_t TotalValue = 0;
  float CurrentBoingDelay = 0.0f;
  float BoingTimer = 0.0f;
  bool IsCollected = false;
  bool CanInteract = true;
  bool CanHitPlayer = true;
  bool CanOrganize = false;
  bool DontChange = false;
  static constexpr float BoingScaleMultiplier = 1.15f;
  static constexpr float BoingDuration = 0.2f;

  int32_t CollectPoint() const { return collectPoint; }
  bool UseOverrideMaxValue() const { return useOverrideMaxValue; }
  int32_t OverrideMaxValue() const { return overrideMaxValue; }
  engine::Animator* MainAnimator() const;
  engine::Collider* TriggerCollider() const;
  engine::render::TextLabel* ValueText() const;
  engine::Transform* PositionRoot() const;
  engine::Transform* ExternalRoot() const;
  float BoingDelay() const { return boingDelay; }
  // The cap for size and colour: overrideMaxValue, else the level's maxScoreForScales.
  int32_t MaxValue() const;
  // By the sign of TotalValue and the carried state. Transient references.
  const engine::Gradient& ColorGradient() const;
  const engine::Gradient& EmissionGradient() const;
  // The registry's instances (nullptr when absent). Transient.
  Player* GetPlayer() const;
  Level* CurrentLevel() const;

  // Joins the runner's column (with no pick-up sound when isFirst). Ignored by a tray that cannot
  // interact, and refused, leaving the tray untouched, while every front slot is taken.
  void AddToPlayer(bool isFirst);
  // Leaves the column (nothing for a tray that is not carried); the options are the column's,
  // see Player::LoseCollectableStack. destroyScript removes this component, destroyInstant
  // retires the tray.
  void RemoveFromPlayerOnInteract(bool destroyOnHit, bool canCut, bool destroyScript, bool destroyInstant,
                                  bool reorder, bool useDeathAnimation, bool finishWin);
  // A carried tray struck by an obstacle: cut off and retired; the trays beyond fly off.
  void OnWallHit();
  // Throws the tray away with physics; it shrinks and is destroyed 1.2 s later.
  virtual void HitWrong(engine::Transform& hitTransform, bool shake, float explosionYOffset, float upMod,
                        float zMod);
  // Hides the model and retires the tray (its component goes, the object stays).
  void Kill();
  // A value gain with a pop-up number and score (machines). Nothing for a loose tray.
  void SpawnDamage(int32_t value, bool increaseTrayValue, bool showText, bool isFirst);

  // Values saturate at the 32-bit limits. DecreaseTotalValue never goes below 0.
  void SetTotalValue(int32_t value);
  void IncreaseTotalValue(int32_t amount);
  void DecreaseTotalValue(int32_t amount);
  void SetOverrideMax(bool useOverride, int32_t targetValue);
  void SetCollider(bool enabled);
  void DisableCollider() { SetCollider(false); }
  // Text, scale (0.2 s tween), colour and the slot's spacing from TotalValue.
  void UpdateLocalCollectable();
  // The text alone: the number shown becomes TotalValue.
  void UpdateValueText();
  void UpdateColor(float score, float duration, float overrideMaxScore);
  // The spacing this tray asks of its slot: local z scale x 0.5 + 1 world units.
  float GetHolderDistanceByScale() const;
  void SetHolderDistance();
  // Schedules one pulse after CurrentBoingDelay seconds.
  void PlayBoing();
  // Refreshes text and spacing after a merge anywhere in the column (the argument is ignored).
  void UpdateGlobal(float highestScore);
  void DisableModel();
  void Revive() {}
  void Rotate();
  // Knock-off: a 0.5 s flight about 7 units forward, then loose again. Carried trays only.
  void Explode();
  void TurnAvailable();
  // Detaches a carried tray from the column's bookkeeping (slot, level node, notifications).
  void OnRemove();
  void PlayHitFx();
  static void ShakeTarget(engine::Transform& node);
  // Into a hole: dynamic body, off the column, "SFX_Fall", never interacts again.
  void Fall();

  bool IsExploding() const { return _explosionTimer > 0.0f; }

 protected:
  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;

 private:
  engine::Routine BoingAfterDelay(float delay);
  void StartPulse();
  void HandleContact(engine::Collider& other);
  void CheckHole();
  void SubscribeUpdateGlobal();
  void UnsubscribeUpdateGlobal();
  void MoveTextTo(engine::Transform* anchor);
  engine::Transform* LevelNode() const;

  engine::Vector3 _explodeTargetPos;
  float _explosionTimer = 0.0f;
  engine::Vector3 _explodeStartPos;
  float _randomMultiplier = 1.0f;
  float _valueTextSize = -1.0f;  // the label's own size, read at the first update
  bool _isBoing = false;
  engine::tween::TweenHandle _scaleTween;
  engine::tween::TweenHandle _colorTween;
  engine::Ref<Level> _subscribedLevel;
  engine::Subscription _updateGlobal;
  engine::Ref<engine::camera::FloatingNumber> _damageNumber;
  mutable engine::Ref<Player> _player;
};

}  // namespace Game::Scripts::InGame
