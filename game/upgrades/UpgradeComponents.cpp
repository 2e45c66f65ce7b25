/*
 * Registers the upgrade manager, the start panel and the panel's button with the registry passed
 * in; a further upgrade component needs its own Register line here.
 */
#include "game/upgrades/UpgradeComponents.h"

#include "engine/data/ComponentRegistry.h"
#include "game/upgrades/StartUpgradeButton.h"
#include "game/upgrades/StartUpgradeManager.h"
#include "game/upgrades/UpgradeManager.h"

namespace Game {

void RegisterUpgradeComponents(engine::ComponentRegistry& registry) {
  registry.Register<KelvorCore::GenericSystems::UpgradeManager>();
  registry.Register<KelvorCore::GenericSystems::StartUpgradeManager>();
  registry.Register<KelvorCore::GenericSystems::StartUpgradeButton>();
}

}  // namespace Game
