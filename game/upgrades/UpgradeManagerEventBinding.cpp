/*
 * Feeds saved upgrades to the upgrade manager: when it raises OnLoadUpgrades, the handler passes
 * it the upgrade list of the active save. Bind does nothing if the state is not a GameManager or
 * has no upgrade manager.
 */
#include "game/upgrades/UpgradeManagerEventBinding.h"

#include "game/frame/GameManager.h"
#include "game/upgrades/UpgradeManager.h"

namespace Game::Scripts::Managers {

void UpgradeManagerEventBinding::Bind(engine::Object& state) {
  auto* gameManager = dynamic_cast<GameManager*>(&state);
  if (gameManager == nullptr) return;
  KelvorCore::GenericSystems::UpgradeManager* upgradeManager = gameManager->GetUpgradeManager();
  if (upgradeManager == nullptr) return;
  engine::Ref<GameManager> owner(gameManager);
  engine::Ref<KelvorCore::GenericSystems::UpgradeManager> upgrades(upgradeManager);
  // The save data is looked up at each raise, so the handler loads whichever save is active then;
  // if either Ref has gone empty by that time, it does nothing.
  upgradeManager->OnLoadUpgrades.Subscribe([owner, upgrades](engine::Object&, const KelvorCore::Scripts::EventArgs&) {
    GameManager* gm = owner.get();
    KelvorCore::GenericSystems::UpgradeManager* manager = upgrades.get();
    if (gm != nullptr && manager != nullptr) manager->LoadAllUpgrades(gm->GetActiveSaveData().allUpgradeSaveDataList);
  });
  upgradeManager->OnActivateUpgrades.Subscribe([](engine::Object&, const KelvorCore::Scripts::EventArgs&) {});
}

}  // namespace Game::Scripts::Managers
