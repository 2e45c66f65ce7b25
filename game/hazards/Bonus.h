#pragma once
// A finish-area piece whose entry points layouts may bind to animation events: BonusStop halts
// the runner, BoxRising waits a frame. Its fields are kept for layouts and not read.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"

namespace engine {
class Transform;
}

namespace Game::Scripts::InGame::Finish {

class Bonus : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(Bonus);

  engine::Ref<engine::Transform> moneyTower;
  int32_t riseIndex = 0;

  void BonusStop();
  void BoxRising();

 private:
  engine::Routine BoxRisingRoutine();
};

}  // namespace Game::Scripts::InGame::Finish
