/*
 * Keeps the player's saved record and turns level results into the level that is loaded next.
 * Initialize() fills the record and gives two progress services access to it. A win or a loss then
 * edits the record in memory and writes it out in one save. The reload routine reads the level
 * from that same record once the fade has had time to cover the screen, so the save step of a win
 * has to run before that point.
 */
#include "game/frame/GameManager.h"

#include <optional>

#include "engine/data/ComponentRegistry.h"
#include "game/frame/GameManagerTransitions.h"
#include "game/frame/StateMachineExtension.h"
#include "game/monetization/PublisherEvents.h"
#include "game/services/AudioManager.h"
#include "game/services/SettingsManager.h"
#include "game/zones/ZoneProgress.h"

namespace Game::Scripts::Managers {

using KelvorCore::Scripts::ActiveSaveData;
using KelvorCore::Scripts::Singleton;

// No designer fields (KV_COMPONENT with no field list trips -Wunused-local-typedefs).
void GameManager::RegisterType(engine::ComponentType<GameManager>& type) { type.Describe("GameManager"); }

void GameManager::Awake() {
  _audioManager = Singleton::Get<KelvorCore::Scripts::AudioManager>();
  BaseGameManager::Awake();
  // The manager owns the transitions through _transitions and passes them on by reference, so they
  // have to stay there while the state machine uses them.
  _transitions = GameManagerTransitions::Create<GameManagerTransitions>(*this);
  KelvorCore::Scripts::StateMachineExtension::RegisterStates(GetStateMachine(), *_transitions);
}

void GameManager::OnDestroy() {
  // Empty accessors replace the ones set in Initialize(), so neither service keeps a callback into
  // this manager.
  GenericSystems::MonetizationSystems::PublisherEvents::SetProgressAccess({});
  KelvorCore::GenericSystems::ZoneProgress::SetAccess({});
}

void GameManager::Initialize() {
  // A request for the game manager while its binders bind reaches here again.
  if (_isInitialized || Initialized()) return;
  KelvorCore::Scripts::LocalDiskSaveManager* saveManager = GetInGameSaveManager();
  std::optional<ActiveSaveData> loaded;
  if (saveManager != nullptr) loaded = saveManager->Load();
  // With no save manager, or when Load() returns nothing, the game starts from a default record.
  SetActiveSaveData(loaded ? std::move(*loaded) : ActiveSaveData{});
  // A first start leaves a file behind.
  if (saveManager != nullptr) saveManager->Save(GetActiveSaveData());

  // The callbacks hold a Ref and test it on each call. Once it no longer resolves, they return
  // nullptr or skip the save instead of using a dead pointer.
  engine::Ref<GameManager> self(this);
  GenericSystems::MonetizationSystems::PublisherEvents::SetProgressAccess(
      {[self]() -> ActiveSaveData* { return self ? &self->GetActiveSaveData() : nullptr; },
       [self] {
         if (self) self->SaveActiveSaveData();
       }});
  KelvorCore::GenericSystems::ZoneProgress::SetAccess(
      {[self]() -> ActiveSaveData* { return self ? &self->GetActiveSaveData() : nullptr; },
       [self] {
         if (self) self->SaveActiveSaveData();
       }});

  // Comes after the record and the accessors are set, so that whatever binds or starts from here
  // finds them ready.
  BaseGameManager::Initialize();
  _isInitialized = true;
}

KelvorCore::Scripts::AudioManager* GameManager::GetAudioManager() const { return _audioManager.get(); }

KelvorCore::Scripts::SettingsManager* GameManager::GetSettingsManager() const { return _settingsManager.get(); }

void GameManager::SetSettingsManager(KelvorCore::Scripts::SettingsManager* settings) { _settingsManager = settings; }

void GameManager::SaveActiveSaveData() {
  if (auto* saveManager = GetInGameSaveManager()) saveManager->Save(GetActiveSaveData());
}

// The Calculate calls change only the record in memory, so the save has to come last. A specific
// level under test leaves the record untouched.
void GameManager::ExecuteWinCaseSaveActions() {
  LevelManager* levelManager = GetLevelManager();
  if (levelManager == nullptr || levelManager->PlaySpecificLevel()) return;
  CalculateLevelIndexForSave();
  CalculateScoreForSave();
  CalculateUpgradesForSave();
  CalculateLevelNumberForSave();
  SaveActiveSaveData();
}

// The level index and level number are left as they were, so a restart loads the same level, while
// the score reached is still kept.
void GameManager::ExecuteFailCaseSaveActions() {
  LevelManager* levelManager = GetLevelManager();
  if (levelManager == nullptr || levelManager->PlaySpecificLevel()) return;
  CalculateScoreForSave();
  CalculateUpgradesForSave();
  SaveActiveSaveData();
}

void GameManager::CalculateLevelIndexForSave() {
  LevelManager* levelManager = GetLevelManager();
  if (levelManager == nullptr) return;
  ActiveSaveData& record = GetActiveSaveData();
  // The index counts from 0: in a list of 5 levels, winning index 4 gives 5 == 4 + 1 and switches
  // the record to random play.
  const bool lastListedLevelWon =
      static_cast<int32_t>(levelManager->LevelList().size()) == levelManager->CurrentLevelIndex() + 1;
  if (lastListedLevelWon && !record.isRandom) {
    record.isRandom = true;
    levelManager->SetCurrentLevelIndex(-1);
    levelManager->SetIsRandom(true);
  }
  // In random play the level manager draws the next index and the record copies it. In listed
  // order only the record moves on, from 2 to 3 for example, and the level manager keeps its
  // current index.
  if (record.isRandom) {
    levelManager->SetRandomLevelIndex();
    record.levelIndex = levelManager->CurrentLevelIndex();
  } else {
    record.levelIndex = levelManager->CurrentLevelIndex() + 1;
  }
}

void GameManager::CalculateScoreForSave() {
  // Without a score manager the record keeps its earlier score.
  if (auto* score = GetScoreManager()) GetActiveSaveData().score = score->GameScore();
}

void GameManager::CalculateLevelNumberForSave() { GetActiveSaveData().levelNumber += 1; }

int32_t GameManager::LevelToReload() const {
  const LevelManager* levelManager = GetLevelManager();
  return levelManager != nullptr && levelManager->PlaySpecificLevel() ? levelManager->LevelToPlay()
                                                                      : GetActiveSaveData().levelIndex;
}

void GameManager::LoadNextLevel() { StartCoroutine(NextLevelRoutine()); }

void GameManager::LoadRestartLevel() {
  UIManager* ui = GetUIManager();
  // The fade and the reload start together, so the reload's wait runs alongside the fade-in.
  // Without a UI or a fader the reload still happens, just uncovered.
  if (KelvorCore::Scripts::Fader* fader = ui != nullptr ? ui->GetFader() : nullptr) fader->FadeInOut();
  StartCoroutine(ReloadRoutine());
}

engine::Routine GameManager::NextLevelRoutine() {
  co_await engine::NextFrame();
  UIManager* ui = GetUIManager();
  if (KelvorCore::Scripts::Fader* fader = ui != nullptr ? ui->GetFader() : nullptr) fader->FadeInOut();
  StartCoroutine(ReloadRoutine());
}

engine::Routine GameManager::ReloadRoutine() {
  UIManager* ui = GetUIManager();
  const KelvorCore::Scripts::Fader* fader = ui != nullptr ? ui->GetFader() : nullptr;
  // The fader covers the screen after its fade in plus its wait: the level is replaced unseen.
  const float covered = fader != nullptr ? fader->FadeInDuration() + fader->WaitDuration() : 0.0f;
  co_await engine::WaitSeconds(covered);
  // The level manager and the level are looked up after the wait, so they reflect the state at
  // that moment, and no raw pointer from before the wait is used.
  if (LevelManager* levelManager = GetLevelManager()) levelManager->LoadLevel(LevelToReload());
}

}  // namespace Game::Scripts::Managers
