/*
 * Switches the game's panels, writes its texts and turns button clicks into events, leaving what
 * follows a click mostly to the subscribers. Initialize finds the fader and connects the four
 * buttons; after that, a click on next or restart marks the level as ended and raises its event,
 * and LevelStarted clears the mark. Empty panel and text references are skipped, while a missing
 * fader or settings object throws.
 */
#include "game/frame/BaseUIManager.h"

#include <exception>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/GameManager.h"
#include "game/frame/LevelManager.h"
#include "game/frame/Singleton.h"
#include "game/monetization/SpinController.h"

namespace KelvorCore::Scripts {

KV_COMPONENT(BaseUIManager, "BaseUIManager", KV_FIELD(prefixLevelText), KV_FIELD(levelNumberText),
             KV_FIELD(gameScoreText), KV_FIELD(levelScoreText), KV_FIELD(InGameUI), KV_FIELD(winPanel),
             KV_FIELD(gameOverPanel), KV_FIELD(tutorialObj), KV_FIELD(fader), KV_FIELD(settings),
             KV_FIELD(nextLevelButton), KV_FIELD(restartButton), KV_FIELD(settingsButton), KV_FIELD(hapticButton),
             KV_FIELD(spinController))

void BaseUIManager::Initialize() {
  if (_isInitialized) return;
  // The fader is checked before the flag is set and before a button is connected, so a call that
  // throws leaves nothing half done and can be repeated.
  Fader* found = fader ? fader->GetComponent<Fader>() : nullptr;
  if (found == nullptr) throw engine::MissingReferenceException("Fader not found! From UIManager!");
  _faderScript = found;
  _isInitialized = true;
  _buttons.Connect(nextLevelButton, [this] { NextLevelButtonAction(); });
  _buttons.Connect(restartButton, [this] { RestartButtonAction(); });
  _buttons.Connect(settingsButton, [this] { OpenSettings(); });
  _buttons.Connect(hapticButton, [this] { SwitchHaptic(); });
}

// The button callbacks capture this, so they are dropped before the component goes away.
void BaseUIManager::OnDestroy() { _buttons.Clear(); }

void BaseUIManager::SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (auto* o = object.get()) o->SetActive(shown);
}

void BaseUIManager::ShowInGameUI() {
  SetShown(InGameUI, true);
  SetShown(winPanel, false);
  SetShown(gameOverPanel, false);
}

void BaseUIManager::HideInGameUI() { SetShown(InGameUI, false); }

void BaseUIManager::ShowWinCase() {
  // Subscribers run before the panels change, so the visibility set below overrides what they did
  // to these panels.
  OnWinCase.Raise(*this, EventArgs::Empty);
  // The spin is built while the win panel has yet to be switched on here.
  if (auto* spin = spinController.get()) spin->Build();
  HideInGameUI();
  SetShown(winPanel, true);
  SetShown(gameOverPanel, false);
}

void BaseUIManager::ShowFailCase() {
  // Unlike the win case, this leaves InGameUI as it was.
  OnFailCase.Raise(*this, EventArgs::Empty);
  SetShown(gameOverPanel, true);
  SetShown(winPanel, false);
}

void BaseUIManager::OpenSettings() {
  // Checked ahead of the event, so subscribers are not told of a settings screen that cannot open.
  if (!settings) {
    throw engine::ArgumentNullException("Settings doesn't in the ui and inspector (Parameter 'settings')");
  }
  OnAnotherUI.Raise(*this, EventArgs::Empty);
  SetShown(settings, true);
}

void BaseUIManager::NextLevelButtonAction() {
  Game::Scripts::Managers::LevelManager* levelManager = GetLevelManager();
  Game::Scripts::Managers::GameManager* gameManager = GetGameManager();
  // Without either manager the count is skipped, but the click is still announced.
  if (levelManager != nullptr && levelManager->IsRandom() && gameManager != nullptr) {
    // Raised before the event, so subscribers that read or save the record see the new count: 4
    // becomes 5 first.
    ++gameManager->GetActiveSaveData().playedRandomLevelCount;
  }
  _isLevelEnd = true;
  OnNextButtonClicked.Raise(*this, EventArgs::Empty);
}

void BaseUIManager::RestartButtonAction() {
  _isLevelEnd = true;
  OnRestartButtonClicked.Raise(*this, EventArgs::Empty);
}

void BaseUIManager::LevelStarted() {
  _isLevelEnd = false;
  FireOnLevelStarted();
}

void BaseUIManager::ShowHapticButtonStatus(bool hapticDisabled) {
  engine::ui::Button* button = hapticButton.get();
  engine::ui::Image* image = button != nullptr ? button->GetComponent<engine::ui::Image>() : nullptr;
  if (image == nullptr) return;
  // The designer's transparency stays; only the hue says on or off.
  engine::Color tint = hapticDisabled ? engine::Color::gray() : engine::Color::white();
  // A button image with alpha 0.5 turns gray or white and keeps 0.5.
  tint.a = image->color.a;
  image->color = tint;
}

void BaseUIManager::SetTutorialStatus(bool status) { SetShown(tutorialObj, status); }

void BaseUIManager::SetLevelText(std::string_view text) {
  // The prefix is joined as it stands, so any space must be part of it: "Level " and "4" give
  // "Level 4".
  if (auto* label = levelNumberText.get()) label->text = prefixLevelText + std::string(text);
}

void BaseUIManager::SetGameScoreText(std::string_view score) {
  if (auto* label = gameScoreText.get()) label->text = std::string(score);
}

void BaseUIManager::SetLevelScoreText(std::string_view score) {
  if (auto* label = levelScoreText.get()) label->text = std::string(score);
}

// Looked up through the registry at each call, so no pointer is kept here that could go stale.
Game::Scripts::Managers::LevelManager* BaseUIManager::GetLevelManager() const {
  return Singleton::Get<Game::Scripts::Managers::LevelManager>();
}

Game::Scripts::Managers::GameManager* BaseUIManager::GetGameManager() const {
  return Singleton::Get<Game::Scripts::Managers::GameManager>();
}

}  // namespace KelvorCore::Scripts
