#pragma once
// Switches objects when a zone's event says so: the open list on, the close list off.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/zones/ZoneComponentBase.h"

namespace KelvorCore::GenericSystems {

class ZoneObjectOpener : public ZoneComponentBase {
 public:
  KV_COMPONENT_TYPE(ZoneObjectOpener);

  std::vector<engine::Ref<engine::GameObject>> objectsToOpenList;
  std::vector<engine::Ref<engine::GameObject>> objectsToCloseList;

  // Activates every object of objectsToOpenList and deactivates every one of objectsToCloseList.
  virtual void OpenObjects();
  // Makes the same changes as OpenObjects (it does not undo them).
  virtual void CloseObjects();
};

}  // namespace KelvorCore::GenericSystems
