#pragma once
// Something interaction detectors can meet: a box on one interaction layer. It registers while
// enabled; the three notifications do nothing here and are for derived actors to fill.
#include <cstdint>
#include <string>

#include "game/modules/IInteractionActor.h"
#include "game/modules/KelvorBounds.h"
#include "game/modules/LayerType.h"

namespace KelvorCore::GenericSystems {

class InteractionActor : public KelvorBounds, public IInteractionActor {
 public:
  KV_COMPONENT_TYPE(InteractionActor);

  LayerType layerType = LayerType::Default;

  int32_t InstanceID() const override { return _instanceID; }
  const std::string& InteractionLayer() const override { return _interactionLayer; }
  engine::Bounds GetActorBound() override { return CorrectBounds(); }

  void OnInteractionEnter(DetectionType /*type*/, engine::GameObject* /*objectToBeSentToActor*/) override {}
  void OnInteractionStay(DetectionType /*type*/, engine::GameObject* /*objectToBeSentToActor*/) override {}
  void OnInteractionExit(DetectionType /*type*/, engine::GameObject* /*objectToBeSentToActor*/) override {}

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int32_t _instanceID = 0;
  std::string _interactionLayer;
};

}  // namespace KelvorCore::GenericSystems
