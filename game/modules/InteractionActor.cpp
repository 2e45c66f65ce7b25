/*
 * Enters the actor in the shared registry while it is enabled and takes it out again on disable.
 */
#include "game/modules/InteractionActor.h"

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "game/modules/InteractionActorHelper.h"

namespace KelvorCore::GenericSystems {

KV_COMPONENT(InteractionActor, "InteractionActor", KV_BASE(KelvorBounds), KV_FIELD(layerType))

void InteractionActor::OnEnable() {
  // The registry reads the cached layer and id, so both are set before registering.
  _interactionLayer = LayerTypeName(layerType);
  _instanceID = gameObject().GetInstanceID();
  InteractionActorHelper::AddInteractionActor(*this);
}

void InteractionActor::OnDisable() { InteractionActorHelper::RemoveInteractionActor(*this); }

}  // namespace KelvorCore::GenericSystems
