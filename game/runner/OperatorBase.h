#pragma once
// An operator: a sign on the track (plus, times, divide, minus) that the main tray or a carried
// tray picks up. It lands on the main tray and combines the main tray's value with the tray
// behind it (the one on slot 1, or the next that joins); the main tray keeps the result, the
// other tray and the operator are used up. Single-use: a second pick-up within the runner's
// 0.3 s throttle, a door, a touch with another operator or an obstacle throws it away.
//
// Standing -> picked up (IsTriggered, IsCollected) -> waiting on the main tray or merging at
// once -> destroyed; from any of these it can be thrown (HitWrong), then destroyed 1.2 s later.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/AssetRef.h"
#include "engine/data/Registration.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Collider;
class Gradient;
class JsonValue;
class Prefab;
class ReadContext;
class Rigidbody;
class Transform;
namespace render {
class Renderer;
}
}  // namespace engine

namespace Game::Scripts::InGame {

class CollectableStack;
class Player;

class OperatorBase : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(OperatorBase);
  // Refuses an operator without hitFx: every throw spawns it.
  static void CheckData(const engine::JsonValue& fields, engine::ReadContext& context, bool declaration);

  // Designer values.
  engine::Ref<engine::Transform> rotateRoot;    // tilted model part, straightened on pick-up
  engine::Ref<engine::Transform> positionRoot;  // model offset, zeroed on pick-up and when thrown
  engine::AssetRef<engine::Prefab> hitFx;
  engine::Ref<engine::Transform> textTopRoot;
  engine::Ref<engine::Transform> textForwardRoot;
  engine::Ref<engine::Transform> textRoot;  // the sign's holder, moved onto textTopRoot on pick-up

  // Run-time state.
  bool IsTriggered = false;
  bool IsCollected = false;

  engine::Transform* RotateRoot() const { return rotateRoot.get(); }
  engine::render::Renderer* TargetRenderer() const;
  bool IsThrown() const { return _isThrown; }

  // The operation, overridden by each kind. The base plays nothing and gives 0.
  virtual void OnCollected(engine::Transform& hitTransform);
  virtual void PlayCollectFx() {}
  virtual void OnOperationFinished() {}
  virtual void Operate(CollectableStack& /*baseCollectable*/, CollectableStack& /*mergeCollectable*/) {}
  virtual int32_t GetOperationResult(const CollectableStack& /*baseCollectable*/,
                                     const CollectableStack& /*mergeCollectable*/) const {
    return 0;
  }
  // Throws the operator away with physics; it shrinks and is destroyed 1.2 s later. A thrown
  // operator no longer waits on the main tray.
  virtual void HitWrong(engine::Transform& hitTransform, bool shake, float explosionYOffset, float upMod, float zMod);

  void OnWallHit();
  // Colours the sign by `score` over [0, overrideMaxScore or the level's maxScoreForScales].
  void UpdateColor(float score, const engine::Gradient& colorGradient, const engine::Gradient& emissionGradient,
                   float duration, float overrideMaxScore);
  void Rotate();

 protected:
  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;
  InGame::Player* GetPlayer() const;

 private:
  engine::Ref<engine::Collider> _triggerCollider;
  engine::Ref<engine::Rigidbody> _rb;
  engine::Ref<engine::render::Renderer> _targetRenderer;
  engine::tween::TweenHandle _colorTween;
  bool _isThrown = false;
  mutable engine::Ref<InGame::Player> _player;
};

}  // namespace Game::Scripts::InGame
