#pragma once
// Keeps the progress record for the zones of a scene that has no game manager (the sandbox):
// at creation it reads the save file (or starts a fresh record), writes it back at once as the
// game manager would, and offers it to the zones. In a scene with a game manager it does
// nothing: the game manager owns the record, and two owners would overwrite each other.
#include "engine/core/Behaviour.h"
#include "engine/data/Registration.h"
#include "game/frame/ActiveSaveData.h"

namespace KelvorCore::GenericSystems {

class ZoneProgressKeeper : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(ZoneProgressKeeper);

  // The record kept; nullptr when a game manager keeps it instead. Transient.
  Scripts::ActiveSaveData* Record() { return _keeping ? &_record : nullptr; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Scripts::ActiveSaveData _record;
  bool _keeping = false;
};

}  // namespace KelvorCore::GenericSystems
