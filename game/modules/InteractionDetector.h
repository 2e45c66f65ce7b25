#pragma once
// A box that, at every check of the interaction manager, tests itself against the registered
// actors of the layers it watches and tells each actor (and the designer's events) when it
// enters, stays in or leaves the box. Checks happen only at the manager's rate: a box that
// passes through between two checks is not seen.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/SceneEvent.h"
#include "game/modules/DetectionType.h"
#include "game/modules/IInteractionActor.h"
#include "game/modules/IInteractionDetector.h"
#include "game/modules/InteractionActorHelper.h"
#include "game/modules/KelvorBounds.h"
#include "game/modules/LayerType.h"

namespace KelvorCore::GenericSystems {

class InteractionDetector : public KelvorBounds, public IInteractionDetector {
 public:
  KV_COMPONENT_TYPE(InteractionDetector);

  DetectionType detectionType = DetectionType::Coin;
  std::vector<LayerType> layerTypes;
  // Compare boxes in the horizontal plane only.
  bool ignoreY = false;
  engine::Ref<engine::GameObject> objectToBeSentToActor;
  engine::SceneEvent<> interactionSomethingEnter;
  engine::SceneEvent<> interactionSomethingStay;
  engine::SceneEvent<> interactionSomethingExit;

  int32_t InstanceID() const override { return _instanceID; }
  void CheckInteraction(engine::Object* sender, const Scripts::EventArgs& arguments) override;

  void Enter(IInteractionActor& actor);
  void Stay(IInteractionActor& actor);
  void Exit(IInteractionActor& actor);
  void SetActorBound(IInteractionActor& actor);
  // The names of layerTypes, in order; call after changing layerTypes in code.
  void UpdateLayerNames();

  // Ids of the actors inside the box now. Transient.
  const std::vector<int32_t>& InsideList() const { return _insideList; }
  const std::vector<std::string>& LayerNames() const { return _layerNames; }

 protected:
  // For detectors made in code that watch layers beyond LayerType's (actors name their layer as
  // text): the names watched, replacing those of layerTypes until UpdateLayerNames().
  void SetLayerNames(std::vector<std::string> names) { _layerNames = std::move(names); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Test(const InteractionActorHelper::Entry& entry, const engine::Bounds& actorBox, bool overlap);

  int32_t _instanceID = 0;
  std::vector<int32_t> _insideList;
  // Where each actor of the inside list was last seen: its layer and index there (checked
  // before use: the lists change as actors come and go).
  struct InsideHint {
    int32_t id;
    std::string layer;
    uint32_t index;
  };
  static constexpr uint32_t kNoIndex = 0xffffffffu;
  std::vector<InsideHint> _insideHints;
  // Indices of the actors a walk tells something, kept between checks for their storage.
  std::vector<uint32_t> _touched;
  uint32_t _walkIndex = kNoIndex;
  engine::Bounds _actorBound;
  std::vector<std::string> _layerNames;
};

}  // namespace KelvorCore::GenericSystems
