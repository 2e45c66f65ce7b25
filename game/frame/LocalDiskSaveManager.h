#pragma once
// Keeps the progress record in "SaveFile.kelvor" in the persistent data folder. Stateless: the
// game manager gets its one instance from the registry. Main thread only.
#include <filesystem>
#include <optional>

#include "game/frame/ActiveSaveData.h"
#include "game/frame/IGameSaveManager.h"

namespace KelvorCore::Scripts {

class LocalDiskSaveManager : public IGameSaveManager<ActiveSaveData> {
 public:
  static constexpr const char* kFileName = "SaveFile.kelvor";

  // Writes the whole record, with a UTF-8 byte-order mark, replacing the file atomically: a
  // crash leaves the old or the new save, never half of one. A failed write is logged.
  void Save(const ActiveSaveData& data) override;

  // Nothing when there is no save file. A file that exists but cannot be read (not a regular
  // file, too large, unreadable) or is not a JSON object is moved aside as
  // "SaveFile.kelvor.corrupt-<UTC time>" (with an error in the log), so the fresh record the
  // caller then writes destroys no progress; nothing is returned for it. A record with some bad
  // values is returned with their defaults: each is logged with its JSON pointer and a copy of
  // the original file is kept under the same kind of name. Temporary files of interrupted
  // writes are removed first.
  std::optional<ActiveSaveData> Load() override;

  // The data folder followed by "/SaveFile.kelvor".
  std::filesystem::path GetInGameSaveDataPath() const;
};

}  // namespace KelvorCore::Scripts
