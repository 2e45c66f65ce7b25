#pragma once
// Where zones keep their progress: the progress record (its zone list) and the way to write it.
// The game manager offers its record and save manager here once it has them; a scene without a
// game manager can have a ZoneProgressKeeper do it. Without either, zones neither load nor save.
#include <functional>

#include "game/frame/ActiveSaveData.h"

namespace KelvorCore::GenericSystems {

class ZoneProgress {
 public:
  ZoneProgress() = delete;

  struct Access {
    // The record, or nullptr when its owner is gone.
    std::function<Scripts::ActiveSaveData*()> record;
    // Writes the whole record.
    std::function<void()> save;
  };
  // An empty access means "no record".
  static void SetAccess(Access access);
  static bool HasAccess();
  // nullptr without a record. Transient.
  static Scripts::ActiveSaveData* Record();
  static void Save();
};

}  // namespace KelvorCore::GenericSystems
