/*
 * Hooks two handlers into the level manager's load events. The one before a load drops registry
 * entries bound to the old level, then brings the upgrades, score, level index and labels in line
 * with the progress record; the one after it resets the UI for play and looks up the new level.
 * Both work through the game manager passed to Bind, and absent managers are skipped.
 */
#include "game/frame/LevelManagerEventBinding.h"

#include <string>

#include "game/frame/GameManager.h"
#include "game/frame/Level.h"
#include "game/frame/Singleton.h"
#include "game/upgrades/StartUpgradeManager.h"
#include "game/runner/Player.h"
#include "game/runner/PlayerForwardMovement.h"

namespace Game::Scripts::Managers {

using KelvorCore::Scripts::AfterLevelLoadEventArgs;
using KelvorCore::Scripts::EventArgs;
using KelvorCore::Scripts::Singleton;

namespace {

void BeforeLevelLoad(GameManager& gameManager) {
  // The level about to be destroyed takes its objects with it; the next request finds the new.
  Singleton::Remove<InGame::Level>();
  Singleton::Remove<InGame::Player>();
  Singleton::Remove<KelvorCore::GenericSystems::StartUpgradeManager>();
  // The runner's mover lives in the level too: a cached entry would read as gone ever after.
  Singleton::Remove<InGame::PlayerForwardMovement>();
  // A reference, not a copy: the list set at the end of this function lands in the game manager's
  // own record.
  KelvorCore::Scripts::ActiveSaveData& record = gameManager.GetActiveSaveData();
  if (auto* upgrades = gameManager.GetUpgradeManager()) {
    // The load notification is raised only when the record holds upgrade entries; activation is
    // raised either way, after it.
    if (!record.allUpgradeSaveDataList.empty()) upgrades->FireOnLoadUpgrades();
    upgrades->FireOnActivateUpgrades();
  }
  UIManager* ui = gameManager.GetUIManager();
  if (auto* score = gameManager.GetScoreManager()) {
    // The score is restored before the label is written, because the text is read back from the
    // score manager.
    score->SetScore(record.score);
    score->ResetLevelScore();
    if (ui != nullptr) ui->SetGameScoreText(std::to_string(score->GameScore()));
  }
  LevelManager* levelManager = gameManager.GetLevelManager();
  if (levelManager != nullptr) levelManager->SetCurrentLevelIndex(record.levelIndex);
  // The stored number counts from zero: a levelNumber of 0 is shown as "1", 4 as "5".
  if (ui != nullptr) ui->SetLevelText(std::to_string(record.levelNumber + 1));
  // Here the data flows the other way, from the level manager into the record.
  if (levelManager != nullptr) record.SetPreviousLevelList(levelManager->PreviousLevelList());
}

void AfterLevelLoad(GameManager& gameManager) {
  if (UIManager* ui = gameManager.GetUIManager()) {
    ui->ShowInGameUI();
    ui->isGameStarted = false;
  }
  // Called for its side effect: the result is ignored, but the lookup registers the new level in
  // place of the entry removed before the load.
  Singleton::Get<InGame::Level>();
}

}  // namespace

void LevelManagerEventBinding::Bind(engine::Object& state) {
  auto* gameManager = dynamic_cast<GameManager*>(&state);
  if (gameManager == nullptr) return;
  LevelManager* levelManager = gameManager->GetLevelManager();
  if (levelManager == nullptr) return;
  // The handlers hold a Ref instead of the raw pointer, so an event raised after the game manager
  // is gone does nothing.
  engine::Ref<GameManager> owner(gameManager);
  levelManager->OnBeforeLevelLoad.Subscribe([owner](engine::Object&, const EventArgs&) {
    if (GameManager* gm = owner.get()) BeforeLevelLoad(*gm);
  });
  levelManager->OnAfterLevelLoad.Subscribe([owner](engine::Object&, const AfterLevelLoadEventArgs&) {
    if (GameManager* gm = owner.get()) AfterLevelLoad(*gm);
  });
}

}  // namespace Game::Scripts::Managers
