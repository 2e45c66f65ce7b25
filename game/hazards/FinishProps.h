#pragma once
// Finish-area scene pieces that layouts carry and that have no effect of their own in this game:
// the bonus stage's side mesh, a money sign, a stack stopper, an elevator trigger, a jump line
// and a start point. Kept so layouts can place them and bind their entry points.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"
#include "engine/math/Color.h"

namespace engine {
class Transform;
namespace render {
class Renderer;
}
}  // namespace engine

namespace Game::Scripts::InGame {
class MacaronStack;
class Player;
}  // namespace Game::Scripts::InGame

namespace Game::Scripts::InGame::Finish {

class BonusChecker;

class BonusStage : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(BonusStage);
  engine::Ref<engine::render::Renderer> sideMeshRenderer;
  // Our materials are colours on the renderer: the side mesh takes this base colour.
  void ChangeSideMeshRenderer(engine::Color material);
};

class BonusTrigger : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(BonusTrigger);
  int32_t bonusMoney = 0;
  int32_t BonusMoney() const { return bonusMoney; }
};

class StackStoper : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(StackStoper);
  void OnBonusCheckerEnter(BonusChecker& bonusChecker);
  bool IsStopped() const { return _isStopped; }

 protected:
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  bool _isStopped = false;
};

class ElevateTrigger : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(ElevateTrigger);
  bool isStop = false;
  void StartElevate(MacaronStack& /*macaron*/) {}
  void StopElevate(MacaronStack& /*macaron*/) {}
};

class BuckJumpLine : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(BuckJumpLine);
  std::vector<engine::Ref<engine::Transform>> transformList;

 private:
  int32_t _index = 0;
};

class StartPlacePoint : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(StartPlacePoint);
  // The registry's runner; nullptr when absent. Transient.
  InGame::Player* player() const;
};

}  // namespace Game::Scripts::InGame::Finish
