#include "game/modules/InteractionManager.h"

#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "game/modules/InteractionDetectionHelper.h"

namespace KelvorCore::GenericSystems {

KV_COMPONENT(InteractionManager, "InteractionManager", KV_FIELD(checkInteractionRate))

void InteractionManager::Awake() {
  float rate = checkInteractionRate;
  // Only code can still set a rate the loader would refuse; a repeating call cannot run at it.
  if (!(rate > 0.0f)) {
    engine::Log::Error("InteractionManager: checkInteractionRate must be above 0; checking every 0.1 s", this);
    rate = 0.1f;
  }
  InvokeRepeating(&InteractionManager::CheckInteraction, 0.0f, rate);
}

void InteractionManager::CheckInteraction() { InteractionDetectionHelper::FireOnCheckInteraction(this); }

}  // namespace KelvorCore::GenericSystems
