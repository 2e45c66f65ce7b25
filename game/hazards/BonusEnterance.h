#pragma once
// The entrance of the bonus stage: recentres the runner within 0.2 s, locks steering and gives
// the forward mover back its full forward speed, cancelling a slow-down or push-back in progress.
// It stays armed: a second entry repeats this.
#include "engine/core/Behaviour.h"
#include "engine/data/Registration.h"

namespace KelvorCore::Scripts {
class HorizontalSwerveInputController;
}

namespace Game::Scripts::InGame {
class Player;
class PlayerForwardMovement;
}  // namespace Game::Scripts::InGame

namespace Game::Scripts::InGame::Finish {

class BonusEnterance : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(BonusEnterance);

  float currentPlayerForwardSpeed = 0.0f;

  // The registry's runner and its steering and forward mover; nullptr when absent. Transient.
  InGame::Player* player() const;
  KelvorCore::Scripts::HorizontalSwerveInputController* horizontalSwerveInputController() const;
  InGame::PlayerForwardMovement* playerForwardMovement() const;

 protected:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Game::Scripts::InGame::Finish
