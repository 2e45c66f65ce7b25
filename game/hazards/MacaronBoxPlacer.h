#pragma once
// The box-placing stage of the finish area. When the runner's sensor enters it (once), the runner
// slows to three quarters of its speed and every macaron still on the pile flies, top first, into
// the slots of the boxes in order; each box visited is closed and pays its value. When the pile
// runs out (or the boxes are full) the runner jumps onto the money platform and the bonus routine
// begins.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"
#include "engine/math/AnimationCurve.h"

namespace engine {
class JsonValue;
class ReadContext;
class Transform;
}  // namespace engine

namespace Game::Scripts::InGame {

class MacaronBox;
class MacaronStack;
class Player;
namespace Finish {
class BonusChecker;
class PlayerBonusTrigger;
}  // namespace Finish

class MacaronBoxPlacer : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(MacaronBoxPlacer);
  // Refuses a placer without its money platform or its bonus trigger.
  static void CheckData(const engine::JsonValue& fields, engine::ReadContext& context, bool declaration);

  // Designer values.
  std::vector<engine::Ref<MacaronBox>> macaronBoxList;  // in filling order
  engine::Ref<engine::Transform> moneyRoot;
  engine::AnimationCurve yCurve;  // the runner's height over the jump onto the platform, 0..1
  engine::Ref<Finish::PlayerBonusTrigger> playerBonusTrigger;

  bool IsEntered() const { return _isEntered; }
  // The pause before the jump of the last stage: 1 s + 0.03 s per box visited.
  float JumpDelay() const { return _jumpDelay; }

  void StartPlace();

 protected:
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  Player* GetPlayer() const;
  MacaronStack* TopMacaron() const;
  engine::Routine PlaceRoutine();
  engine::Routine JumpRoutine();

  bool _isEntered = false;
  engine::Ref<Finish::BonusChecker> _bonusChecker;
  bool _isStart = false;
  float _jumpDelay = 0.0f;
  int _placed = 0;
  int _closed = 0;
};

}  // namespace Game::Scripts::InGame
