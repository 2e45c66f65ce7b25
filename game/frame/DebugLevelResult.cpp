/*
 * Ends the level in play by firing the level's own win or fail event. The query and the action
 * share one lookup, so they apply the same conditions.
 */
#include "game/frame/DebugLevelResult.h"

#include "game/frame/GameManager.h"
#include "game/frame/LevelMono.h"
#include "game/frame/Singleton.h"

namespace Game::Scripts::Managers {
namespace {

KelvorCore::Scripts::LevelMono* RunningLevel() {
  auto* gameManager = KelvorCore::Scripts::Singleton::Get<GameManager>();
  if (gameManager == nullptr) return nullptr;
  UIManager* ui = gameManager->GetUIManager();
  LevelManager* levels = gameManager->GetLevelManager();
  if (ui == nullptr || levels == nullptr || !ui->isGameStarted || ui->IsLevelEnd()) return nullptr;
  // The panels are checked besides the level-end flag, so a result already on screen blocks a
  // second one even while that flag is false. An unset panel counts as hidden.
  const bool resultShown = (ui->winPanel && ui->winPanel->activeSelf()) ||
                           (ui->gameOverPanel && ui->gameOverPanel->activeSelf());
  return resultShown ? nullptr : levels->CurrentLevel();
}

}  // namespace

bool DebugLevelResult::CanFinish() { return RunningLevel() != nullptr; }

bool DebugLevelResult::Finish(Result result) {
  KelvorCore::Scripts::LevelMono* level = RunningLevel();
  if (level == nullptr) return false;
  if (result == Result::Win) {
    level->FireLevelWinCase();
  } else {
    level->FireLevelFailCase();
  }
  return true;
}

}  // namespace Game::Scripts::Managers
