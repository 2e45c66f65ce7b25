/*
 * Applies both object lists in one call, opening first, so an object named in both ends up
 * inactive. References that yield no object are skipped.
 */
#include "game/zones/ZoneObjectOpener.h"

#include "engine/data/ComponentRegistry.h"

namespace KelvorCore::GenericSystems {

KV_COMPONENT(ZoneObjectOpener, "ZoneObjectOpener", KV_BASE(ZoneComponentBase), KV_FIELD(objectsToOpenList),
             KV_FIELD(objectsToCloseList), KV_METHOD(OpenObjects), KV_METHOD(CloseObjects))

void ZoneObjectOpener::OpenObjects() {
  for (const auto& object : objectsToOpenList) {
    if (auto* o = object.get()) o->SetActive(true);
  }
  for (const auto& object : objectsToCloseList) {
    if (auto* o = object.get()) o->SetActive(false);
  }
}

// The qualified name bypasses virtual dispatch, so a derived class's override of OpenObjects is
// not run from here.
void ZoneObjectOpener::CloseObjects() { ZoneObjectOpener::OpenObjects(); }

}  // namespace KelvorCore::GenericSystems
