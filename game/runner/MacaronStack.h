#pragma once
// A macaron: a pick-up on the track that the runner stacks on its macaron pile (the up slots),
// bottom first. Collecting one shows its value as a floating number and adds it to the run's
// score. Carried macarons pulse in a wave when the pile grows, take the colour gate's colours
// and are packed into boxes at the finish. A macaron met while every pile slot is taken stays
// loose on the track.
//
// Loose (CanHitPlayer) -> carried (IsCollected, CanOrganize, HasGravity: eases down onto its
// slot) -> placed (the box bonus removes it without touching the score). Knocked off (a 0.5 s
// flight, then loose again after half a second) and stopped exist as operations.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/AssetRef.h"
#include "engine/data/Registration.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"

namespace engine {
class Collider;
class GameObject;
class JsonValue;
class Prefab;
class ReadContext;
class Rigidbody;
class Transform;
namespace camera {
class FloatingNumber;
}
namespace render {
class SkinnedMeshRenderer;
}
}  // namespace engine

namespace KelvorCore::Scripts {
class AudioManager;
class HapticManager;
}  // namespace KelvorCore::Scripts

namespace Game::Scripts::Managers {
class LevelManager;
}

namespace Game::Scripts::InGame {

class CollectableHolderPoint;
class Player;

class MacaronStack : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(MacaronStack);
  // Refuses a macaron without its three pieces (top shell, bottom shell, cream): the pile's
  // heights and the colour gate work on them.
  static void CheckData(const engine::JsonValue& fields, engine::ReadContext& context, bool declaration);

  // Designer values.
  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<engine::Collider> macaronCollider;
  engine::Ref<engine::Transform> meshRoot;
  engine::AnimationCurve yCurve;  // height over the knock-off flight, t in 0..1
  engine::AssetRef<engine::Prefab> hitParticle;
  float boingTime = 0.09f;   // pulse seconds per request; also the colour gate's blend time
  float boingDelay = 0.05f;  // pulse delay step per macaron of the pile
  engine::PrefabRef<engine::camera::FloatingNumber> damageNumberTemplate;
  std::vector<engine::Ref<engine::Transform>> damageNumberSpawnTransformList;
  int32_t collectPoint = 0;
  engine::Ref<engine::render::SkinnedMeshRenderer> macaronDoughTopSkinnedMeshRenderer;
  engine::Ref<engine::render::SkinnedMeshRenderer> macaronDoughBottomSkinnedMeshRenderer;
  engine::Ref<engine::render::SkinnedMeshRenderer> macaronCreamSkinnedMeshRenderer;
  std::vector<engine::Ref<engine::GameObject>> upgradeOpenRootList;  // decorations, hidden at start
  engine::Ref<engine::Transform> pieceRoot;
  float onePieceOffSet = 0.75f;  // pile height of a full macaron (world units)
  float topYOffset = 0.0f;
  float bottomYOffset = 0.0f;
  float creamYOffset = 0.0f;

  // Run-time state.
  engine::Ref<CollectableHolderPoint> MyPoint;
  float TotalYOffsetDiff = 0.0f;
  float CurrentBoingDelayMacaron = 0.0f;
  float BoingTimerMacaron = 0.0f;
  int32_t MacaronValue = 0;
  bool IsCollected = false;
  bool CanInteract = true;
  bool CanHitPlayer = true;
  bool CanOrganize = false;
  bool IsStopped = false;
  bool HasGravity = false;
  static constexpr float BoingScale = 1.3f;
  static constexpr float BoingDuration = 0.2f;
  static constexpr float LiftPerSecond = 50.0f;  // world units of lift per second of _upTimer

  engine::Rigidbody* Rb() const;
  engine::Transform* MeshRoot() const;
  engine::Transform* PieceRoot() const;
  float BoingTime() const { return boingTime; }
  float BoingDelay() const { return boingDelay; }
  float OnePieceOffSet() const { return onePieceOffSet; }
  int32_t CurrentUpgradeLevel() const { return _currentUpgradeLevel; }
  float UpTimer() const { return _upTimer; }
  bool IsExploding() const { return _explosionTimer > 0.0f; }
  bool IsPulsing() const { return _isBoingMacaron; }
  // The registry's instances (nullptr when absent). Transient.
  InGame::Player* Player() const;
  Managers::LevelManager* LevelManager() const;
  KelvorCore::Scripts::HapticManager* HapticManager() const;
  KelvorCore::Scripts::AudioManager* AudioManager() const;

  // Joins the pile. Ignored without CanInteract; refused, leaving the macaron loose, while every
  // pile slot is taken. Errors on the way are logged, never thrown.
  void AddToPlayer(bool isFirst, bool resetPos, bool boingAll);
  // Leaves the pile (nothing for a macaron that is not carried); see Player::LoseMacaronStack.
  // destroyScript removes this component (the object stays, as the box bonus needs it).
  void RemoveFromPlayerOnInteract(bool destroyOnHit, bool canCut, bool destroyScript, bool decreaseScore);
  // Kinematic body, zero velocity, and the contact volume a trigger exactly while kinematic.
  void SetKinematic(bool isKinematic);
  // Obstacles stun the runner but leave carried macarons alone.
  void OnWallHit() {}
  void OnThrow(engine::Vector3 /*hitDir*/) {}
  // One pulse after CurrentBoingDelayMacaron seconds.
  void PlayBoing();
  engine::Routine DelayBoingRoutine();
  // Hides the missing pieces once and lowers what is above them; the pile stacks it lower.
  void SetMacaronPieces(bool hasTop, bool hasBottom, bool hasCream);
  // Reveals one more decoration, drawn at random from those still hidden.
  void UpgradeMacaron();
  void StopMacaron();
  void SetUpTimer(float target) { _upTimer += target; }
  void TurnAvailable();
  void KillMacaron();
  // Knock-off: a 0.5 s flight about 7 units forward; cannot be picked up for its first 0.5 s.
  void Explode();
  void OnRemove(bool decreaseScore);
  // Value and score, as a tray's SpawnDamage with MacaronValue. Nothing for a loose macaron.
  void SpawnDamage(int32_t value, bool increaseTrayValue, bool showText, bool isFirst);

 protected:
  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::Routine DelayHitPlayer();
  void StartPulse();
  engine::Transform* LevelNode() const;

  bool _isBoingMacaron = false;
  int32_t _currentUpgradeLevel = 0;
  bool _isPiecesSet = false;
  engine::Vector3 _explodeTargetPos;
  float _explosionTimer = 0.0f;
  engine::Vector3 _explodeStartPos;
  float _upTimer = 0.0f;
  engine::Ref<engine::camera::FloatingNumber> _damageNumber;
  mutable engine::Ref<InGame::Player> _player;
};

}  // namespace Game::Scripts::InGame
