/*
 * Shows or hides the panel's root object and rebuilds its buttons on each opening; a root or
 * button reference that yields null is skipped rather than treated as an error.
 */
#include "game/upgrades/StartUpgradeManager.h"

#include "engine/data/ComponentRegistry.h"

namespace KelvorCore::GenericSystems {

KV_COMPONENT(StartUpgradeManager, "StartUpgradeManager", KV_FIELD(startUpgradeButtonList), KV_FIELD(mainRoot),
             KV_METHOD(Open), KV_METHOD(Close))

void StartUpgradeManager::Open() {
  if (auto* root = mainRoot.get()) root->SetActive(true);
  for (const auto& button : startUpgradeButtonList) {
    if (auto* b = button.get()) b->Build();
  }
}

void StartUpgradeManager::Close() {
  if (auto* root = mainRoot.get()) root->SetActive(false);
}

}  // namespace KelvorCore::GenericSystems
