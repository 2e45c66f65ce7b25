/*
 * Keeps two "disabled" flags in step with their buttons. Stored preferences set the flags and are
 * pushed straight to the managers, while a press only flips its flag, redraws the switch and
 * raises an event for listeners to act on. The button connections made in Awake last until
 * OnDestroy.
 */
#include "game/services/SettingsManager.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/PlayerPrefsData.h"
#include "game/services/AudioManager.h"
#include "game/services/HapticManager.h"

namespace KelvorCore::Scripts {

KV_COMPONENT(SettingsManager, "SettingsManager", KV_FIELD(openImg), KV_FIELD(closeImg), KV_FIELD(soundButton),
             KV_FIELD(hapticButton), KV_FIELD(exitButton), KV_FIELD(exitButton2), KV_FIELD(soundButtonText),
             KV_FIELD(hapticButtonText))

void SettingsManager::Awake() {
  _buttons.Connect(soundButton, [this] { SoundButtonClicked(); });
  _buttons.Connect(hapticButton, [this] { HapticButtonClicked(); });
  _buttons.Connect(exitButton, [this] { ExitButtonClicked(); });
  _buttons.Connect(exitButton2, [this] { ExitButtonClicked(); });
}

// The connected callbacks capture this, so they are dropped before the component goes away.
void SettingsManager::OnDestroy() { _buttons.Clear(); }

// The image sits on the button's own object and the label is a separate reference, so each is
// updated on its own and a missing one is skipped.
void SettingsManager::ShowSwitch(const engine::Ref<engine::ui::Button>& button,
                                 const engine::Ref<engine::ui::Text>& label, bool disabled) const {
  if (engine::ui::Button* b = button.get()) {
    if (auto* image = b->GetComponent<engine::ui::Image>()) image->sprite = disabled ? closeImg : openImg;
  }
  if (engine::ui::Text* text = label.get()) text->text = disabled ? _closed : _open;
}

void SettingsManager::SetButtonStatusOnInitialize(const PlayerPrefsData& prefsData, AudioManager* audioManager,
                                                  HapticManager* hapticManager) {
  // Restoring raises no click event; the managers get the flags directly, and a null manager still
  // leaves the window showing the stored state.
  _hapticDisabled = prefsData.HapticDisabled();
  ShowSwitch(hapticButton, hapticButtonText, _hapticDisabled);
  if (hapticManager != nullptr) hapticManager->SetIsDisable(_hapticDisabled);
  _soundDisabled = prefsData.SoundDisabled();
  ShowSwitch(soundButton, soundButtonText, _soundDisabled);
  if (audioManager != nullptr) audioManager->SetDisableAudio(_soundDisabled);
}

void SettingsManager::SoundButtonClicked() {
  // Flipped before the event, so a listener that reads SoundDisabled() gets the new state.
  _soundDisabled = !_soundDisabled;
  ShowSwitch(soundButton, soundButtonText, _soundDisabled);
  FireOnSoundButtonClicked();
}

void SettingsManager::HapticButtonClicked() {
  _hapticDisabled = !_hapticDisabled;
  ShowSwitch(hapticButton, hapticButtonText, _hapticDisabled);
  FireOnHapticButtonClicked();
}

void SettingsManager::ExitButtonClicked() {
  // Raised before the window is deactivated, so listeners run while it is still open.
  FireOnExitButtonClicked();
  CloseWindow();
}

void SettingsManager::CloseWindow() { gameObject().SetActive(false); }

}  // namespace KelvorCore::Scripts
