#pragma once
// The game's level component, at the root of every level template: the level's tuning values,
// its level-wide notifications, and the first touch that starts play.
#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"
#include "engine/math/Vector2.h"
#include "game/frame/LevelMono.h"

namespace KelvorCore::GenericSystems {
class StartUpgradeManager;
}  // namespace KelvorCore::GenericSystems

namespace KelvorCore::Scripts {
class BasicInputManager;
class ScoreManager;
}  // namespace KelvorCore::Scripts

namespace Game::Scripts::Managers {
class GameManager;
class UIManager;
}  // namespace Game::Scripts::Managers

namespace Game::Scripts::InGame {

class Level : public KelvorCore::Scripts::LevelMono {
 public:
  KV_COMPONENT_TYPE(Level);

  static constexpr int32_t BossHealth = 1;

  // Designer values of this level.
  int32_t playerStartValue = 10;      // start value of the runner's main tray
  bool usePlayerOverride = false;     // cap the main tray at playerOverrideMaxValue
  int32_t playerOverrideMaxValue = 0;
  int32_t maxScoreForScales = 100;    // the value shown at full size and colour

  int32_t MAXScoreForScales() const { return maxScoreForScales; }

  // Raised by the player: the highest value after a collection or a gate; a win; a loss; a loss
  // undone by a revive.
  engine::Event<float> UpdateByHighestScoreAction;
  engine::Event<> OnWinAction;
  engine::Event<> OnLoseAction;
  engine::Event<> OnLoseReverseAction;

  bool IsBossDeath() const { return _isBossDeath; }
  void SetIsBossDeath(bool dead) { _isBossDeath = dead; }
  // Money collected in this level.
  int32_t Score() const { return _score; }
  void SetScore(int32_t score) { _score = score; }

  // The registry's instances (nullptr when absent). Transient pointers.
  Managers::GameManager* GetGameManager() const;
  Managers::UIManager* GetUIManager() const;
  KelvorCore::Scripts::ScoreManager* GetScoreManager() const;
  KelvorCore::GenericSystems::StartUpgradeManager* GetStartUpgradeManager() const;

  // The first touch of the level starts it; later touches do nothing here.
  void OnTouchBegin(engine::Vector2 position);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void StopListening();

  engine::Ref<KelvorCore::Scripts::BasicInputManager> _input;
  engine::Subscription _touchBegin;
  bool _isBossDeath = false;
  int32_t _score = 0;
};

}  // namespace Game::Scripts::InGame
