#pragma once
// A start point of the finish layouts, with the registry's runner for bindings.
#include "engine/core/Behaviour.h"
#include "engine/data/Registration.h"

namespace Game::Scripts::InGame {
class Player;
}

namespace Game::Scripts::InGame::Finish {

class StartPlacePoint : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(StartPlacePoint);
  // The registry's runner; nullptr when absent. Transient.
  InGame::Player* player() const;
};

}  // namespace Game::Scripts::InGame::Finish
