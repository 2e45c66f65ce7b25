#pragma once
// Makes every interaction detector check, once at start and then every checkInteractionRate
// seconds of scaled time. The rate must be above zero (data with 0 or less is refused at load).
#include "engine/core/Behaviour.h"
#include "engine/data/PositiveFloat.h"
#include "engine/data/Registration.h"

namespace KelvorCore::GenericSystems {

class InteractionManager : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(InteractionManager);

  engine::PositiveFloat checkInteractionRate{0.1f};

  void CheckInteraction();

 protected:
  void Awake() override;
};

}  // namespace KelvorCore::GenericSystems
