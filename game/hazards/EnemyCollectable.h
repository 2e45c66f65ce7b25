#pragma once
// A numbered enemy on the track. It shows its value, coloured by whether the main tray is at
// least as strong, starts running ahead once the runner comes within checkDistance, and fights
// the column one contact at a time: other trays wear its value down and are thrown away; the
// main tray absorbs it when at least as strong and is killed by it otherwise.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/data/AssetRef.h"
#include "engine/data/Registration.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"

namespace engine {
class Animator;
class Prefab;
class Transform;
namespace render {
class Renderer;
class TextLabel;
}  // namespace render
}  // namespace engine

namespace Game::Scripts::InGame {

class CollectableStack;
class OperatorBase;
class Level;
class Player;

class EnemyCollectable : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(EnemyCollectable);

  // Designer values.
  int32_t value = 0;
  engine::Ref<CollectableStack> collectable;  // joins the column when the main tray beats the enemy
  engine::Ref<engine::Transform> spawnRoot;   // kept for layouts; not read
  engine::Ref<engine::render::TextLabel> countText;
  engine::AnimationCurve scaleCurve;  // normalised value -> uniform scale
  engine::Gradient gradient;
  engine::Gradient gradientEmission;
  engine::Gradient gradientLess;
  engine::Gradient gradientEmissionLess;
  engine::Ref<engine::render::Renderer> baseRenderer;
  engine::Ref<engine::render::Renderer> armRenderer;
  float speed = 1.0f;            // world units per second
  float checkDistance = 100.0f;  // ahead of the runner, along the track
  engine::AssetRef<engine::Prefab> deathParticle;
  engine::Ref<engine::Animator> mainAnimator;  // "Run", "Hit", "Win", "Reverse"
  engine::AnimationCurve animSpeedCurve;       // animation speed by `speed`
  engine::AnimationCurve randomLevelMultiplierCurve;
  bool useHitAnim = false;

  // Run-time state.
  bool IsLessThanPlayer = false;
  bool IsMoveStopped = false;
  bool PlayerNearby() const { return _playerNearby; }
  bool IsReady() const { return _ready; }

  // A tray of the column (or a loose one) reached the enemy.
  void OnStackHit(CollectableStack& tray);
  // Any operator that touches the enemy, carried or standing, is knocked away.
  void OnOperatorHit(OperatorBase& op);
  void UpdateOnCollect();
  void OnWin();
  void OnLose();
  void OnLoseReverse();
  // The main tray absorbs the enemy: its tray joins the column and folds into the main tray.
  void Hit();
  void PlayDeathFx();
  void CheckPlayerScore();
  void UpdateText();
  void UpdateScale(float score);
  void UpdateColor(float score, float duration);
  void UpdateLocalCollectable();

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::Routine StartRoutine();
  void Subscribe();
  void Unsubscribe();
  void Die();
  float NormalisedValue() const;
  Player* GetPlayer() const;

  bool _playerNearby = false;
  bool _ready = false;
  bool _dead = false;
  float _oldSpeed = 0.0f;
  float _randomMultiplier = 1.0f;
  engine::Ref<Player> _subscribedPlayer;
  engine::Ref<Level> _subscribedLevel;
  engine::Subscription _onCollect, _onWin, _onLose, _onLoseReverse;
};

}  // namespace Game::Scripts::InGame
