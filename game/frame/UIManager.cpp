#include "game/frame/UIManager.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "game/frame/GameManager.h"
#include "game/monetization/PublisherEvents.h"

namespace Game::Scripts::Managers {

KV_COMPONENT(UIManager, "UIManager", KV_BASE(KelvorCore::Scripts::BaseUIManager), KV_METHOD(WinCase))

void UIManager::LevelStarted() {
  BaseUIManager::LevelStarted();
  StartGame();
}

void UIManager::StartGame() {
  if (isGameStarted) return;
  isGameStarted = true;
  if (GameManager* gameManager = GetGameManager()) {
    GenericSystems::MonetizationSystems::PublisherEvents::LevelStarted(gameManager->GetActiveSaveData().levelNumber +
                                                                        1);
  }
  OnStartGame.Raise();
}

void UIManager::WinCase() {
  if (auto* button = hapticButton.get()) button->gameObject().SetActive(false);
}

}  // namespace Game::Scripts::Managers
