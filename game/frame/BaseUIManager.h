#pragma once
// The game scene's screen-space interface: the heads-up display (level number, money, level
// score, tutorial hint), the win and game-over panels with their next and restart buttons, the
// settings and haptic buttons and the fader between levels. Button presses and the level's
// start, win and fail become notifications; the binders connect them to the other managers.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/EventArgs.h"
#include "game/frame/Fader.h"
#include "game/frame/IInitializable.h"
#include "engine/ui/ButtonConnections.h"

namespace Game::Scripts::Managers {
class GameManager;
class LevelManager;
}  // namespace Game::Scripts::Managers

namespace Game::GenericSystems::MonetizationSystems {
class SpinController;
}  // namespace Game::GenericSystems::MonetizationSystems

namespace KelvorCore::Scripts {

class BaseUIManager : public engine::Behaviour, public IInitializable {
 public:
  KV_COMPONENT_TYPE(BaseUIManager);

  // Designer references and values.
  std::string prefixLevelText;  // put in front of the level number
  engine::Ref<engine::ui::Text> levelNumberText;
  engine::Ref<engine::ui::Text> gameScoreText;
  engine::Ref<engine::ui::Text> levelScoreText;
  engine::Ref<engine::GameObject> InGameUI;
  engine::Ref<engine::GameObject> winPanel;
  engine::Ref<engine::GameObject> gameOverPanel;
  engine::Ref<engine::GameObject> tutorialObj;
  engine::Ref<engine::GameObject> fader;     // carries the Fader
  engine::Ref<engine::GameObject> settings;  // the settings window; optional
  engine::Ref<engine::ui::Button> nextLevelButton;
  engine::Ref<engine::ui::Button> restartButton;
  engine::Ref<engine::ui::Button> settingsButton;  // optional
  engine::Ref<engine::ui::Button> hapticButton;    // optional
  // The spin wheel of the win panel; optional.
  engine::Ref<Game::GenericSystems::MonetizationSystems::SpinController> spinController;

  // Takes the fader (throws engine::MissingReferenceException "Fader not found! From
  // UIManager!" without one) and connects the buttons. Once.
  void Initialize() override;

  void ShowInGameUI();
  void HideInGameUI();
  // Raises OnWinCase, builds the spin wheel, then shows the win panel in place of the heads-up
  // display.
  void ShowWinCase();
  // Raises OnFailCase, then shows the game-over panel over the heads-up display.
  void ShowFailCase();
  // Raises OnAnotherUI and shows the settings window; without one throws
  // engine::ArgumentNullException and changes nothing.
  void OpenSettings();
  void NextLevelButtonAction();
  void RestartButtonAction();
  void SwitchHaptic() { OnHapticButtonClicked.Raise(*this, EventArgs::Empty); }
  // Tints the haptic button's image grey while haptics are off, white while on (its alpha
  // stays).
  void ShowHapticButtonStatus(bool hapticDisabled);
  virtual void LevelStarted();
  void FireOnLevelStarted() { OnLevelStarted.Raise(*this, EventArgs::Empty); }
  void FireOnAnotherUI() { OnAnotherUI.Raise(*this, EventArgs::Empty); }
  void SetTutorialStatus(bool status);
  // The level label: prefixLevelText followed by `text`.
  void SetLevelText(std::string_view text);
  virtual void SetGameScoreText(std::string_view score);
  virtual void SetLevelScoreText(std::string_view score);

  // The fader found at initialization; nullptr before. Transient.
  Fader* GetFader() const { return _faderScript.get(); }
  engine::GameObject* GameOverPanel() const { return gameOverPanel.get(); }
  engine::ui::Button* HapticButton() const { return hapticButton.get(); }
  // The registry's instances. Transient.
  Game::Scripts::Managers::LevelManager* GetLevelManager() const;
  Game::Scripts::Managers::GameManager* GetGameManager() const;

  bool IsLevelEnd() const { return _isLevelEnd; }
  void SetIsLevelEnd(bool isLevelEnd) { _isLevelEnd = isLevelEnd; }

  EventHandler<> OnNextButtonClicked;
  EventHandler<> OnRestartButtonClicked;
  EventHandler<> OnWinCase;
  EventHandler<> OnFailCase;
  EventHandler<> OnAnotherUI;
  EventHandler<> OnHapticButtonClicked;
  EventHandler<> OnLevelStarted;

 protected:
  BaseUIManager() = default;
  void OnDestroy() override;

 private:
  static void SetShown(const engine::Ref<engine::GameObject>& object, bool shown);

  engine::Ref<Fader> _faderScript;
  bool _isLevelEnd = true;
  bool _isInitialized = false;
  engine::ui::ButtonConnections _buttons;
};

}  // namespace KelvorCore::Scripts
