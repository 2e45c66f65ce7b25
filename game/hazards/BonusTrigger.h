#pragma once
// A money sign of the finish layouts; its amount is kept for them and not paid by the code.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/data/Registration.h"

namespace Game::Scripts::InGame::Finish {

class BonusTrigger : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(BonusTrigger);
  int32_t bonusMoney = 0;
  int32_t BonusMoney() const { return bonusMoney; }
};

}  // namespace Game::Scripts::InGame::Finish
