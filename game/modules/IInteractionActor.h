#pragma once
// What an interaction detector sees of an actor: its identity, its layer, its world box and the
// three notifications of a detector's box meeting it.
#include <cstdint>
#include <string>

#include "engine/math/Bounds.h"
#include "game/modules/DetectionType.h"

namespace engine {
class GameObject;
}

namespace KelvorCore::GenericSystems {

class IInteractionActor {
 public:
  virtual ~IInteractionActor() = default;
  virtual int32_t InstanceID() const = 0;
  virtual const std::string& InteractionLayer() const = 0;
  virtual engine::Bounds GetActorBound() = 0;
  // `objectToBeSentToActor` is the detector's designer object, or nullptr. Transient.
  virtual void OnInteractionEnter(DetectionType type, engine::GameObject* objectToBeSentToActor) = 0;
  virtual void OnInteractionStay(DetectionType type, engine::GameObject* objectToBeSentToActor) = 0;
  virtual void OnInteractionExit(DetectionType type, engine::GameObject* objectToBeSentToActor) = 0;
};

}  // namespace KelvorCore::GenericSystems
