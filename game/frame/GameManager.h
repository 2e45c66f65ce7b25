#pragma once
// Where the game's logic begins: the framework's game manager bound to this game's managers, with
// the save rules of a won or failed level and the reload of a level behind the fade.
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/Registration.h"
#include "game/coins/PoolManager.h"
#include "game/frame/ActiveSaveData.h"
#include "game/frame/BaseGameManager.h"
#include "game/frame/IStateTransitions.h"
#include "game/frame/LevelManager.h"
#include "game/frame/LocalDiskSaveManager.h"
#include "game/frame/NoManager.h"
#include "game/frame/ScoreManager.h"
#include "game/frame/UIManager.h"
#include "game/input/InputManager.h"
#include "game/services/CameraManager.h"
#include "game/services/HapticManager.h"
#include "game/upgrades/UpgradeManager.h"

namespace KelvorCore::Scripts {
class AudioManager;
class SettingsManager;
}  // namespace KelvorCore::Scripts

namespace Game::Scripts::Managers {

class GameManager final
    : public KelvorCore::Scripts::BaseGameManager<
          LevelManager, UIManager, KelvorCore::Scripts::ActiveSaveData, KelvorCore::GenericSystems::UpgradeManager,
          KelvorCore::Scripts::CameraManager, KelvorCore::Scripts::InputManager, KelvorCore::Scripts::ScoreManager,
          KelvorCore::Scripts::HapticManager, KelvorCore::GenericSystems::PoolManager,
          KelvorCore::Scripts::LocalDiskSaveManager> {
 public:
  KV_COMPONENT_TYPE(GameManager);

  // Loads the saved record (or makes a fresh one) and writes it at once, then binds. Once; a
  // later call, also one during the binding, changes nothing.
  void Initialize() override;

  // Next level: one frame later the fade starts, and the level the record names is loaded
  // while the screen is covered.
  void LoadNextLevel();
  // The same at once, for the level the failed record still names.
  void LoadRestartLevel();

  // The save rules; both do nothing while a specific level is being played.
  void ExecuteWinCaseSaveActions();
  void ExecuteFailCaseSaveActions();
  void CalculateLevelIndexForSave();
  void CalculateScoreForSave();
  // The upgrade system writes its own entries into the record.
  void CalculateUpgradesForSave() {}
  void CalculateLevelNumberForSave();
  // Writes the record through the save manager (nothing without one).
  void SaveActiveSaveData();

  // Found at the start of the creation step / by the game manager's binder; nullptr when absent.
  // Transient.
  KelvorCore::Scripts::AudioManager* GetAudioManager() const;
  KelvorCore::Scripts::SettingsManager* GetSettingsManager() const;
  void SetSettingsManager(KelvorCore::Scripts::SettingsManager* settings);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine NextLevelRoutine();
  engine::Routine ReloadRoutine();
  // The level the reload plays: levelToPlay while testing one, else the saved index.
  int32_t LevelToReload() const;

  bool _isInitialized = false;
  engine::Ref<KelvorCore::Scripts::AudioManager> _audioManager;
  engine::Ref<KelvorCore::Scripts::SettingsManager> _settingsManager;
  std::unique_ptr<KelvorCore::Scripts::IStateTransitions> _transitions;
};

}  // namespace Game::Scripts::Managers
