/*
 * Registers DefaultZone under its own name, adding no fields to BaseZone.
 */
#include "game/zones/DefaultZone.h"

#include "engine/data/ComponentRegistry.h"

namespace KelvorCore::GenericSystems {

KV_COMPONENT(DefaultZone, "DefaultZone", KV_BASE(BaseZone))

}  // namespace KelvorCore::GenericSystems
