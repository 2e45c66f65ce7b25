#include "game/upgrades/UpgradeComponents.h"

#include "engine/data/ComponentRegistry.h"
#include "game/upgrades/UpgradeManager.h"

namespace Game {

void RegisterUpgradeComponents(engine::ComponentRegistry& registry) {
  registry.Register<KelvorCore::GenericSystems::UpgradeManager>();
}

}  // namespace Game
