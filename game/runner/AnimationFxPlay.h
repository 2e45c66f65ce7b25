#pragma once
// Lets the death animations of the runner's models trigger the death presets from their
// animation events ("PlayPlayerDeathWallHit", "PlayPlayerDeathGroundHit") on an Animator of the
// same object.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"

namespace engine {
class Animator;
}

namespace Game::Scripts::InGame {

class AnimationFxPlay : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(AnimationFxPlay);

  void PlayPlayerDeathWallHit();
  void PlayPlayerDeathGroundHit();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::Animator> _animator;
  engine::Subscription _events;
};

}  // namespace Game::Scripts::InGame
