#pragma once
// The framework's game manager, written once for every game of the framework: in its creation
// step it gathers the managers through the registry (which initializes each at its first
// request), lets every event binder connect their notifications and then ticks its state
// machine every frame. A game binds the ten type parameters to its own managers; NoManager fills
// a slot it has no manager for.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/Ref.h"
#include "game/frame/EventArgs.h"
#include "game/frame/IGameManagerEventBinder.h"
#include "game/frame/IInitializable.h"
#include "game/frame/Singleton.h"
#include "game/frame/StateMachine.h"

namespace KelvorCore::Scripts {

template <class TLevelManager, class TUIManager, class TSaveData, class TUpgradeManager, class TCameraManager,
          class TInputManager, class TScoreManager, class THapticManager, class TPoolManager, class TSaveManager>
class BaseGameManager : public engine::Behaviour, public IInitializable {
 public:
  static constexpr int kTargetFrameRate = 60;

  // The managers found at creation; nullptr when absent. Transient pointers, except the save
  // manager, which the registry keeps for the life of the process.
  TLevelManager* GetLevelManager() const { return _levelManager.get(); }
  void SetLevelManager(TLevelManager* manager) { _levelManager = manager; }
  TUIManager* GetUIManager() const { return _uiManager.get(); }
  void SetUIManager(TUIManager* manager) { _uiManager = manager; }
  TUpgradeManager* GetUpgradeManager() const { return _upgradeManager.get(); }
  void SetUpgradeManager(TUpgradeManager* manager) { _upgradeManager = manager; }
  TCameraManager* GetCameraManager() const { return _cameraManager.get(); }
  void SetCameraManager(TCameraManager* manager) { _cameraManager = manager; }
  TInputManager* GetInputManager() const { return _inputManager.get(); }
  void SetInputManager(TInputManager* manager) { _inputManager = manager; }
  TScoreManager* GetScoreManager() const { return _scoreManager.get(); }
  void SetScoreManager(TScoreManager* manager) { _scoreManager = manager; }
  THapticManager* GetHapticManager() const { return _hapticManager.get(); }
  void SetHapticManager(THapticManager* manager) { _hapticManager = manager; }
  TPoolManager* GetPoolManager() const { return _poolManager.get(); }
  void SetPoolManager(TPoolManager* manager) { _poolManager = manager; }
  TSaveManager* GetInGameSaveManager() const { return _inGameSaveManager; }
  void SetInGameSaveManager(TSaveManager* manager) { _inGameSaveManager = manager; }

  // The progress record; the game's Initialize() sets it. Valid as long as this component.
  TSaveData& GetActiveSaveData() { return _activeSaveData; }
  const TSaveData& GetActiveSaveData() const { return _activeSaveData; }
  void SetActiveSaveData(TSaveData data) { _activeSaveData = std::move(data); }

  StateMachine& GetStateMachine() { return _stateMachine; }

  // Binds every event binder once, then raises OnInitializeEnd.
  void Initialize() override {
    if (_initialized) return;
    _initialized = true;
    IGameManagerEventBinder::BindAll(*this);
    FireOnInitializeEnd();
  }
  bool Initialized() const { return _initialized; }

  void FireOnAwake() { OnAwake.Raise(*this, EventArgs::Empty); }
  void FireOnInitializeEnd() { OnInitializeEnd.Raise(*this, EventArgs::Empty); }

  // Raised at the end of the creation step, before Initialize() / after every binder bound.
  EventHandler<> OnAwake;
  EventHandler<> OnInitializeEnd;

 protected:
  BaseGameManager() = default;

  // The creation step: throws engine::ArgumentNullException "Level Manager cannot be null" or
  // "UI Manager cannot be null" when the scene lacks either, before anything is loaded.
  void Awake() override {
    engine::Engine::Instance().SetTargetFrameRate(kTargetFrameRate);
    // The order of first requests is the order the managers initialize in.
    _poolManager = Singleton::Get<TPoolManager>();
    _hapticManager = Singleton::Get<THapticManager>();
    _scoreManager = Singleton::Get<TScoreManager>();
    _upgradeManager = Singleton::Get<TUpgradeManager>();
    _inputManager = Singleton::Get<TInputManager>();
    _levelManager = Singleton::Get<TLevelManager>();
    if (!_levelManager) throw engine::ArgumentNullException("Level Manager cannot be null");
    _uiManager = Singleton::Get<TUIManager>();
    if (!_uiManager) throw engine::ArgumentNullException("UI Manager cannot be null");
    _cameraManager = Singleton::Get<TCameraManager>();
    _inGameSaveManager = Singleton::Get<TSaveManager>();
    FireOnAwake();
    Initialize();
  }

  void Update() override {
    if (_initialized) _stateMachine.Tick();
  }

 private:
  bool _initialized = false;
  StateMachine _stateMachine;
  engine::Ref<TLevelManager> _levelManager;
  engine::Ref<TUIManager> _uiManager;
  engine::Ref<TUpgradeManager> _upgradeManager;
  engine::Ref<TCameraManager> _cameraManager;
  engine::Ref<TInputManager> _inputManager;
  engine::Ref<TScoreManager> _scoreManager;
  engine::Ref<THapticManager> _hapticManager;
  engine::Ref<TPoolManager> _poolManager;
  TSaveManager* _inGameSaveManager = nullptr;
  TSaveData _activeSaveData;
};

}  // namespace KelvorCore::Scripts
