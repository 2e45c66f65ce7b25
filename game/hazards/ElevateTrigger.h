#pragma once
// An elevator trigger of the finish layouts; its entry points do nothing in this game.
#include "engine/core/Behaviour.h"
#include "engine/data/Registration.h"

namespace Game::Scripts::InGame {
class MacaronStack;
}

namespace Game::Scripts::InGame::Finish {

class ElevateTrigger : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(ElevateTrigger);
  bool isStop = false;
  void StartElevate(MacaronStack& /*macaron*/) {}
  void StopElevate(MacaronStack& /*macaron*/) {}
};

}  // namespace Game::Scripts::InGame::Finish
