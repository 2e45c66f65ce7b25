/*
 * Prepares a level when it starts and turns its first touch into the start of play. Start opens
 * the upgrades, resets the level score and subscribes to the touch event; the first touch ends
 * that subscription and then informs the UI manager. Managers come from the registry at each use,
 * and an absent one is skipped.
 */
#include "game/frame/Level.h"

#include "engine/data/ComponentRegistry.h"
#include "game/frame/GameManager.h"
#include "game/frame/ScoreManager.h"
#include "game/frame/Singleton.h"
#include "game/frame/UIManager.h"
#include "game/input/BasicInputManager.h"
#include "game/upgrades/StartUpgradeManager.h"

namespace Game::Scripts::InGame {

using KelvorCore::Scripts::Singleton;

KV_COMPONENT(Level, "Level", KV_BASE(KelvorCore::Scripts::LevelMono), KV_FIELD(playerStartValue),
             KV_FIELD(usePlayerOverride), KV_FIELD(playerOverrideMaxValue), KV_FIELD(maxScoreForScales))

Managers::GameManager* Level::GetGameManager() const { return Singleton::Get<Managers::GameManager>(); }
Managers::UIManager* Level::GetUIManager() const { return Singleton::Get<Managers::UIManager>(); }
KelvorCore::GenericSystems::StartUpgradeManager* Level::GetStartUpgradeManager() const {
  return Singleton::Get<KelvorCore::GenericSystems::StartUpgradeManager>();
}
KelvorCore::Scripts::ScoreManager* Level::GetScoreManager() const {
  return Singleton::Get<KelvorCore::Scripts::ScoreManager>();
}

void Level::Start() {
  if (auto* upgrades = GetStartUpgradeManager()) upgrades->Open();
  if (auto* score = GetScoreManager()) score->ResetLevelScore();
  // Kept as a Ref so that StopListening reaches the same input manager without another registry
  // lookup.
  _input = Singleton::Get<KelvorCore::Scripts::BasicInputManager>();
  if (auto* input = _input.get()) {
    // The handler captures a raw `this`, so the subscription must end before the level is
    // destroyed; OnDestroy sees to that when no touch ever came.
    _touchBegin = input->TouchBegin.Subscribe([this](engine::Vector2 position) { OnTouchBegin(position); });
  }
}

void Level::OnTouchBegin(engine::Vector2 /*position*/) {
  // Unsubscribing comes first, so a further touch cannot start the level a second time.
  StopListening();
  if (auto* ui = GetUIManager()) ui->OnLevelStartedButton();
}

void Level::StopListening() {
  if (auto* input = _input.get()) input->TouchBegin.Unsubscribe(_touchBegin);
  _touchBegin = {};
}

void Level::OnDestroy() { StopListening(); }

}  // namespace Game::Scripts::InGame
