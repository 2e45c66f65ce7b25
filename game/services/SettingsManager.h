#pragma once
// The settings window: sound and haptic switches, each showing its state with an image and a
// label ("开" on, "已关闭" off), and two exit buttons. A switch press flips the switch and
// announces it; the game manager's binder applies and stores it.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/EventArgs.h"
#include "engine/ui/ButtonConnections.h"

namespace KelvorCore::Scripts {

class AudioManager;
class HapticManager;
class PlayerPrefsData;

class SettingsManager : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(SettingsManager);

  // Designer references: the switch images (sprite names) and the window's buttons and labels.
  std::string openImg;
  std::string closeImg;
  engine::Ref<engine::ui::Button> soundButton;
  engine::Ref<engine::ui::Button> hapticButton;
  engine::Ref<engine::ui::Button> exitButton;
  engine::Ref<engine::ui::Button> exitButton2;
  engine::Ref<engine::ui::Text> soundButtonText;
  engine::Ref<engine::ui::Text> hapticButtonText;

  bool SoundDisabled() const { return _soundDisabled; }
  bool HapticDisabled() const { return _hapticDisabled; }
  const std::string& OpenText() const { return _open; }
  const std::string& ClosedText() const { return _closed; }

  // Shows the stored switches and applies them to the managers (either may be nullptr).
  void SetButtonStatusOnInitialize(const PlayerPrefsData& prefsData, AudioManager* audioManager,
                                   HapticManager* hapticManager);
  void SoundButtonClicked();
  void HapticButtonClicked();
  // Either exit button: announces it, then closes the window.
  void ExitButtonClicked();
  void CloseWindow();

  EventHandler<> OnSoundButtonClicked;
  EventHandler<> OnHapticButtonClicked;
  EventHandler<> OnExitButtonClicked;

 protected:
  virtual void FireOnSoundButtonClicked() { OnSoundButtonClicked.Raise(*this, EventArgs::Empty); }
  virtual void FireOnHapticButtonClicked() { OnHapticButtonClicked.Raise(*this, EventArgs::Empty); }
  virtual void FireOnExitButtonClicked() { OnExitButtonClicked.Raise(*this, EventArgs::Empty); }

  // Connects the buttons when the window is first created.
  void Awake() override;
  void OnDestroy() override;

 private:
  void ShowSwitch(const engine::Ref<engine::ui::Button>& button, const engine::Ref<engine::ui::Text>& label,
                  bool disabled) const;

  bool _soundDisabled = false;
  bool _hapticDisabled = false;
  std::string _open = "开";
  std::string _closed = "已关闭";
  engine::ui::ButtonConnections _buttons;
};

}  // namespace KelvorCore::Scripts
