#include "game/frame/UIManager.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "game/frame/GameManager.h"
#include "game/frame/Singleton.h"
#include "game/monetization/PublisherEvents.h"
#include "game/runner/Player.h"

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
  if (InGame::Player* player = Player()) player->OnGameStarted();
}

InGame::Player* UIManager::Player() const { return KelvorCore::Scripts::Singleton::Get<InGame::Player>(); }

void UIManager::WinCase() {
  if (auto* button = hapticButton.get()) button->gameObject().SetActive(false);
}

}  // namespace Game::Scripts::Managers
