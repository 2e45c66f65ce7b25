#pragma once
// A solid block on the track. Carried trays that reach it are struck off the column (the trays
// behind them knocked loose), the runner is pushed back by the stun, and the main tray ends the
// run as lost; an operator riding on the main tray is knocked away. Optionally it collapses after
// its first reacting hit.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace Game::Scripts::InGame {

class CollectableStack;
class MacaronStack;
class OperatorBase;
class Player;

class SolidObstacle : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(SolidObstacle);

  // Designer values.
  bool canStun = true;
  float stunValue = -10.0f;  // forward speed given by the stun; negative pushes the runner back
  bool disableOnHit = false;
  engine::Ref<engine::Animator> animator;  // optional; gets "Disable" when the obstacle collapses
  engine::Ref<engine::Transform> meshRoot;  // optional; lowered with downOnDisable
  bool downOnDisable = false;
  bool canThrow = false;
  bool ignoreMain = false;

  bool CanHit() const { return _canHit; }
  bool IsDisabled() const { return _isDisabled; }

  void OnTrayHit(CollectableStack& tray);
  // The first macaron to touch the obstacle, carried or not, uses up its macaron reaction.
  void OnMacaronHit(MacaronStack& macaron);
  void OnPlayerHit(Player& player);
  // A carried operator is knocked away; a standing one passes.
  void OnOperatorHit(OperatorBase& op);
  // 0.2 s, ten world units down, at the end of each frame.
  engine::Routine DownRoutine();

 protected:
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Disable(bool lower);
  Player* GetPlayer() const;

  bool _canHit = true;
  bool _isDisabled = false;
};

}  // namespace Game::Scripts::InGame
