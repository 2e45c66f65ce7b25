// The settings window in the real game scene: its switches reach the audio and haptic managers
// and the stored settings, and come back at the next start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/GameManager.h"
#include "game/services/AudioManager.h"
#include "game/services/HapticManager.h"
#include "game/services/SettingsManager.h"
#include "support/GameTestContext.h"

namespace {

class SettingsPanelTest : public ::testing::Test {
 protected:
  kvtest::GameTestContext context;

  void Press(const std::string& path) { context.Press(*context.FindComponent<engine::ui::Button>(path)); }
  std::string Label(const std::string& path) { return context.FindComponent<engine::ui::Text>(path)->text; }
  bool SettingsShown() { return context.Find("Game/UI/Settings")->activeInHierarchy(); }
  KelvorCore::Scripts::AudioManager& Audio() { return *context.gameManager()->GetAudioManager(); }
  KelvorCore::Scripts::HapticManager& Haptic() { return *context.gameManager()->GetHapticManager(); }
  // A stored setting as the file on disk holds it (-1 when absent).
  int32_t Stored(const char* key) {
    engine::Prefs onDisk(context.dataFolder() / engine::Prefs::kFileName);
    return onDisk.GetInt(key, -1);
  }
  static constexpr const char* kSound = "Game/UI/Settings/Panel/SoundRow/SoundButton";
  static constexpr const char* kHaptic = "Game/UI/Settings/Panel/HapticRow/HapticButton";
};

TEST_F(SettingsPanelTest, SwitchesReachTheManagersAndTheStoredSettingsAtOnce) {
  context.LoadScene();
  EXPECT_FALSE(SettingsShown());
  Press("Game/UI/HUD/SettingsButton");
  ASSERT_TRUE(SettingsShown());
  EXPECT_TRUE(context.gameManager()->GetInputManager()->DisableInput());
  EXPECT_EQ(Label(std::string(kSound) + "/Label"), "开");
  EXPECT_EQ(Label(std::string(kHaptic) + "/Label"), "开");

  Press(kSound);
  EXPECT_EQ(Label(std::string(kSound) + "/Label"), "已关闭");
  EXPECT_EQ(context.FindComponent<engine::ui::Image>(kSound)->sprite, "switch_off");
  EXPECT_TRUE(Audio().DisableAudio());
  EXPECT_EQ(Stored("KelvorPlayerSound"), 1);

  Press(kHaptic);
  EXPECT_EQ(Label(std::string(kHaptic) + "/Label"), "已关闭");
  EXPECT_TRUE(Haptic().IsDisable());
  EXPECT_EQ(Stored("KelvorPlayerHaptic"), 1);

  Press(kSound);
  EXPECT_EQ(Label(std::string(kSound) + "/Label"), "开");
  EXPECT_FALSE(Audio().DisableAudio());
  EXPECT_EQ(Stored("KelvorPlayerSound"), 0);

  context.TakeTrace();
  Press("Game/UI/Settings/Panel/ExitButton");
  EXPECT_FALSE(SettingsShown());
  EXPECT_FALSE(context.gameManager()->GetInputManager()->DisableInput());
  EXPECT_EQ(context.TakeTrace(), std::vector<std::string>{"OnExitButtonClicked"});
  // The dimmed backdrop around the panel closes the window as well.
  Press("Game/UI/HUD/SettingsButton");
  context.Tap({60.0f, 60.0f});
  EXPECT_FALSE(SettingsShown());
  // The window kept its buttons on the screen: play starts with the next touch outside the UI.
  context.Tap(kvtest::GameTestContext::PlayArea());
  EXPECT_TRUE(context.ui()->isGameStarted);
}

TEST_F(SettingsPanelTest, StoredSwitchesApplyAtTheNextStart) {
  engine::Prefs::Default().SetInt("KelvorPlayerSound", 1);
  engine::Prefs::Default().SetInt("KelvorPlayerHaptic", 1);
  context.LoadScene();
  EXPECT_TRUE(Audio().DisableAudio());
  EXPECT_TRUE(Haptic().IsDisable());
  EXPECT_EQ(Label(std::string(kSound) + "/Label"), "已关闭");
  EXPECT_EQ(Label(std::string(kHaptic) + "/Label"), "已关闭");
  Haptic().GiveSuccessHaptic();
  EXPECT_TRUE(context.vendor().haptics().Played().empty());
}

// The player sees one haptic switch, the settings panel's; the HUD has none.
TEST_F(SettingsPanelTest, TheHapticSwitchLivesInTheSettingsPanelOnly) {
  context.LoadScene();
  EXPECT_EQ(context.Find("Game/UI/HUD/HapticButton"), nullptr);
  EXPECT_EQ(context.ui()->hapticButton.get(), nullptr);
}

// An off switch looks off: its face changes (green to grey) along with its label, and the HUD
// makes way for the panel while it is open.
TEST_F(SettingsPanelTest, AnOffSwitchLooksOffAndThePanelHidesTheHud) {
  context.LoadScene();
  EXPECT_TRUE(context.Find("Game/UI/HUD")->activeInHierarchy());
  Press("Game/UI/HUD/SettingsButton");
  EXPECT_FALSE(context.Find("Game/UI/HUD")->activeInHierarchy());
  for (const char* path : {kSound, kHaptic}) {
    const auto& face = *context.FindComponent<engine::ui::Image>(path);
    EXPECT_EQ(face.sprite, "switch_on") << path;
    Press(path);
    EXPECT_EQ(face.sprite, "switch_off") << path;
    Press(path);
    EXPECT_EQ(face.sprite, "switch_on") << path;
  }
  Press("Game/UI/Settings/Panel/ExitButton");
  EXPECT_TRUE(context.Find("Game/UI/HUD")->activeInHierarchy());
}

}  // namespace
