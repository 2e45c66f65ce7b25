/*
 * Loads or creates the progress record and lends it to ZoneProgress through two callbacks. The
 * _keeping flag marks that this object installed them, and both Record and OnDestroy depend on it.
 */
#include "game/zones/ZoneProgressKeeper.h"

#include <optional>

#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/data/ComponentRegistry.h"
#include "game/frame/GameManager.h"
#include "game/frame/LocalDiskSaveManager.h"
#include "game/frame/Singleton.h"
#include "game/zones/ZoneProgress.h"

namespace KelvorCore::GenericSystems {

void ZoneProgressKeeper::RegisterType(engine::ComponentType<ZoneProgressKeeper>& type) {
  type.Describe("ZoneProgressKeeper");
}

void ZoneProgressKeeper::Awake() {
  if (engine::FindObjectOfType<Game::Scripts::Managers::GameManager>() != nullptr) return;
  auto* saveManager = Scripts::Singleton::Get<Scripts::LocalDiskSaveManager>();
  std::optional<Scripts::ActiveSaveData> loaded = saveManager->Load();
  _record = loaded ? std::move(*loaded) : Scripts::ActiveSaveData{};
  saveManager->Save(_record);
  // Set before the callbacks go out, since Record returns nullptr while it is false.
  _keeping = true;
  // The callbacks hold a Ref rather than a bare this, so once the keeper is gone the record reads
  // as nullptr and saving is skipped.
  engine::Ref<ZoneProgressKeeper> self(this);
  ZoneProgress::SetAccess({[self]() -> Scripts::ActiveSaveData* { return self ? self->Record() : nullptr; },
                           [self, saveManager] {
                             if (self) saveManager->Save(self->_record);
                           }});
}

void ZoneProgressKeeper::OnDestroy() {
  // A keeper that stood aside for a game manager must not clear access that another owner set.
  if (_keeping) ZoneProgress::SetAccess({});
}

}  // namespace KelvorCore::GenericSystems
