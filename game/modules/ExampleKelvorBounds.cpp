/*
 * Registers the sample box's two fields on top of those of its KelvorBounds base.
 */
#include "game/modules/ExampleKelvorBounds.h"

#include "engine/data/ComponentRegistry.h"

namespace KelvorCore::GenericSystems {

KV_COMPONENT(ExampleKelvorBounds, "ExampleKelvorBounds", KV_BASE(KelvorBounds), KV_FIELD(target),
             KV_FIELD(sphereRadius))

}  // namespace KelvorCore::GenericSystems
