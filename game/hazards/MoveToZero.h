#pragma once
// A track trigger that locks steering for good and slides the runner back to the middle of the
// track (its holder's origin) within 0.2 s. Acts once.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"

namespace engine {
class Transform;
}

namespace Game::Scripts::InGame {

class MoveToZero : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(MoveToZero);

  // The last interpolated position is kept, without a final snap.
  static engine::Routine PlayerXPosResetRoutine(engine::Ref<engine::Transform> runner);

 protected:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Game::Scripts::InGame
