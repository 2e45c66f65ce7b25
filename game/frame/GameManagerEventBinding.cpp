/*
 * Connects the game manager's end of initialization to the actual start of play. Bind() only
 * subscribes; the work happens later in StartGame(), which copies the saved record into the score
 * and level managers, loads a level and then sets up either the settings window or the lone haptic
 * button. The handlers hold Refs and look the managers up on each call, so a missing one makes
 * them do nothing.
 */
#include "game/frame/GameManagerEventBinding.h"

#include <string>

#include "game/frame/GameManager.h"
#include "game/frame/PlayerPrefsData.h"
#include "game/frame/Singleton.h"
#include "game/services/AudioManager.h"
#include "game/services/HapticManager.h"
#include "game/services/SettingsManager.h"

namespace Game::Scripts::Managers {

using KelvorCore::Scripts::EventArgs;
using KelvorCore::Scripts::PlayerPrefsData;
using KelvorCore::Scripts::SettingsManager;
using KelvorCore::Scripts::Singleton;

namespace {

void WireSettings(GameManager& gameManager, SettingsManager& settings) {
  // The stored preferences are applied before the handlers below are subscribed, so this first
  // setup cannot trigger them.
  settings.SetButtonStatusOnInitialize(PlayerPrefsData{}, gameManager.GetAudioManager(),
                                       gameManager.GetHapticManager());
  engine::Ref<GameManager> owner(gameManager);
  engine::Ref<SettingsManager> window(settings);
  settings.OnSoundButtonClicked.Subscribe([owner, window](engine::Object&, const EventArgs&) {
    GameManager* gm = owner.get();
    KelvorCore::Scripts::AudioManager* audio = gm != nullptr ? gm->GetAudioManager() : nullptr;
    if (audio == nullptr || !window) return;
    audio->SetDisableAudio(window->SoundDisabled());
    // The preference is read back from the audio manager rather than from the window, so what is
    // stored matches the state in effect. The haptic handler does the same.
    PlayerPrefsData{}.SetSoundDisabled(audio->DisableAudio());
  });
  settings.OnHapticButtonClicked.Subscribe([owner, window](engine::Object&, const EventArgs&) {
    GameManager* gm = owner.get();
    KelvorCore::Scripts::HapticManager* haptic = gm != nullptr ? gm->GetHapticManager() : nullptr;
    if (haptic == nullptr || !window) return;
    haptic->SetIsDisable(window->HapticDisabled());
    PlayerPrefsData{}.SetHapticDisabled(haptic->IsDisable());
  });
  // Touches come back to play when the settings window closes.
  settings.OnExitButtonClicked.Subscribe([owner](engine::Object&, const EventArgs&) {
    GameManager* gm = owner.get();
    if (auto* input = gm != nullptr ? gm->GetInputManager() : nullptr) input->SetDisableInput(false);
  });
  settings.gameObject().SetActive(false);
}

void StartGame(GameManager& gameManager) {
  KelvorCore::Scripts::ActiveSaveData& record = gameManager.GetActiveSaveData();
  UIManager* ui = gameManager.GetUIManager();
  if (auto* score = gameManager.GetScoreManager()) {
    score->SetScore(record.score);
    // The label shows the score manager's value, so SetScore() has to come first.
    if (ui != nullptr) ui->SetGameScoreText(std::to_string(score->GameScore()));
  }
  if (LevelManager* levelManager = gameManager.GetLevelManager()) {
    // The random flag, the earlier levels and the current index are restored before LoadLevel(),
    // so the level manager already holds the saved progress when it loads.
    levelManager->SetIsRandom(record.isRandom);
    levelManager->SetPreviousLevelList(record.previousLevelIndexList);
    levelManager->SetCurrentLevelIndex(record.levelIndex);
    // The same choice as GameManager::LevelToReload(): the level under test if there is one,
    // otherwise the saved index.
    levelManager->LoadLevel(levelManager->PlaySpecificLevel() ? levelManager->LevelToPlay() : record.levelIndex);
  }
  SettingsManager* settings = Singleton::Get<SettingsManager>();
  gameManager.SetSettingsManager(settings);
  KelvorCore::Scripts::HapticManager* haptic = gameManager.GetHapticManager();
  if (settings != nullptr) {
    WireSettings(gameManager, *settings);
  } else if (haptic != nullptr && ui != nullptr) {
    // Without a settings window the haptic state comes from the save record, not from
    // PlayerPrefsData as in WireSettings().
    haptic->SetButtonStatusOnInitialize(record);
    ui->ShowHapticButtonStatus(haptic->IsDisable());
  }
}

}  // namespace

void GameManagerEventBinding::Bind(engine::Object& state) {
  auto* gameManager = dynamic_cast<GameManager*>(&state);
  // An object of another type is left alone, which lets BindAll() offer it to this binder too.
  if (gameManager == nullptr) return;
  // Raised before binding, so never reached; kept as the place for a reaction to the creation.
  gameManager->OnAwake.Subscribe([](engine::Object&, const EventArgs&) {});
  engine::Ref<GameManager> owner(gameManager);
  // There is no guard against repeats: binding the same manager twice would run StartGame() twice,
  // so it has to be bound once.
  gameManager->OnInitializeEnd.Subscribe([owner](engine::Object&, const EventArgs&) {
    if (GameManager* gm = owner.get()) StartGame(*gm);
  });
}

}  // namespace Game::Scripts::Managers
