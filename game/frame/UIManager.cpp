/*
 * Turns the first touch of a level into a single start of the run, passing it on to the
 * publisher's events, subscribers, the runner and the upgrade panel. The runner and panel are
 * looked up at each use, and a missing one is skipped.
 */
#include "game/frame/UIManager.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "game/frame/GameManager.h"
#include "game/frame/Singleton.h"
#include "game/monetization/PublisherEvents.h"
#include "game/runner/Player.h"
#include "game/upgrades/StartUpgradeManager.h"

namespace Game::Scripts::Managers {

KV_COMPONENT(UIManager, "UIManager", KV_BASE(KelvorCore::Scripts::BaseUIManager), KV_METHOD(WinCase))

void UIManager::LevelStarted() {
  BaseUIManager::LevelStarted();
  StartGame();
}

void UIManager::StartGame() {
  if (isGameStarted) return;
  // Set before anything is notified, so a subscriber that calls back into StartGame returns at
  // once.
  isGameStarted = true;
  if (GameManager* gameManager = GetGameManager()) {
    // The saved number counts from zero: a stored 0 is reported as level 1.
    GenericSystems::MonetizationSystems::PublisherEvents::LevelStarted(gameManager->GetActiveSaveData().levelNumber +
                                                                        1);
  }
  OnStartGame.Raise();
  if (InGame::Player* player = Player()) player->OnGameStarted();
  if (auto* upgrades = StartUpgradeManager()) upgrades->Close();
}

InGame::Player* UIManager::Player() const { return KelvorCore::Scripts::Singleton::Get<InGame::Player>(); }

KelvorCore::GenericSystems::StartUpgradeManager* UIManager::StartUpgradeManager() const {
  return KelvorCore::Scripts::Singleton::Get<KelvorCore::GenericSystems::StartUpgradeManager>();
}

void UIManager::WinCase() {
  if (auto* button = hapticButton.get()) button->gameObject().SetActive(false);
}

}  // namespace Game::Scripts::Managers
