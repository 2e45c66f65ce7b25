#pragma once
// A sample actor for layouts: logs "Coin Enter" or "Obstacle Enter" when a detector's box meets
// it, with the detector's object as the log line's context.
#include "game/modules/InteractionActor.h"

namespace KelvorCore::GenericSystems {

class ExampleActor : public InteractionActor {
 public:
  KV_COMPONENT_TYPE(ExampleActor);

  void OnInteractionEnter(DetectionType type, engine::GameObject* objectToBeSentToActor) override;
};

}  // namespace KelvorCore::GenericSystems
