/*
 * Checks that HapticManager lets through one vibration per half second and stays silent while
 * switched off. Requests pass through the manager to the context's recording haptics, and Played()
 * reduces that record to the presets in order, so a dropped request shows up as a gap in the list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "game/frame/ActiveSaveData.h"
#include "game/services/HapticManager.h"
#include "sdk/haptics/RecordingHaptics.h"
#include "support/GameTestContext.h"

namespace {

using KelvorCore::Scripts::HapticManager;
using sdk::HapticPreset;

class HapticManagerTest : public ::testing::Test {
 protected:
  kvtest::GameTestContext context;
  HapticManager& haptic = engine::GameObject::Create("HapticManager").AddComponent<HapticManager>();

  std::vector<HapticPreset> Played() {
    std::vector<HapticPreset> presets;
    for (const sdk::PlayedHaptic& p : context.vendor().haptics().Played()) presets.push_back(p.preset);
    return presets;
  }
};

TEST_F(HapticManagerTest, OneVibrationPerHalfSecondWhateverItsKind) {
  haptic.GiveSuccessHaptic();
  context.StepSeconds(0.3f);
  haptic.GiveFailureHaptic();  // dropped
  context.StepSeconds(0.25f);
  // 0.55 s after the success haptic, so it plays. Had the dropped failure at 0.3 s restarted the
  // interval, only 0.25 s would have passed and this one would be lost too.
  haptic.GiveSoftHaptic();
  haptic.GiveMediumHaptic();  // dropped: the soft one just played
  context.StepSeconds(0.55f);
  haptic.GiveMediumHaptic();
  EXPECT_EQ(Played(), (std::vector<HapticPreset>{HapticPreset::Success, HapticPreset::SoftImpact,
                                                  HapticPreset::MediumImpact}));
}

TEST_F(HapticManagerTest, SwitchedOffGivesNothingAndKeepsTheNextOneFree) {
  haptic.SetIsDisable(true);
  haptic.GiveSuccessHaptic();
  EXPECT_TRUE(Played().empty());
  haptic.SetIsDisable(false);
  // No time is stepped since the suppressed call, so this plays only if that call did not use up
  // the interval.
  haptic.GiveFailureHaptic();
  EXPECT_EQ(Played(), (std::vector<HapticPreset>{HapticPreset::Failure}));

  KelvorCore::Scripts::ActiveSaveData record;
  record.hapticDisabled = true;
  // The stored flag must reach the switch, which was on the opposite setting until here.
  haptic.SetButtonStatusOnInitialize(record);
  EXPECT_TRUE(haptic.IsDisable());
}

}  // namespace
