/*
 * Checks that RecordingHaptics stores each played preset with the current game time and logs its
 * name, with an Engine ticked by hand to move that time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/haptics/RecordingHaptics.h"

using engine::LogCapture;
using engine::LogLevel;
using sdk::HapticPreset;
using sdk::PlayedHaptic;

TEST(RecordingHaptics, RecordsEachPresetWithTheGameTimeAndLogsItAtDebugLevel) {
  engine::Engine engine;
  sdk::RecordingHaptics haptics;
  LogCapture capture;

  haptics.Play(HapticPreset::Success);
  // The two ticks of 0.25 s put the plays at 0, 0.25 and 0.5 s; the last two presets share one
  // frame and so one time. These values are exact in binary, so comparing them for equality works.
  engine.Tick(0.25f);
  haptics.Play(HapticPreset::Failure);
  engine.Tick(0.25f);
  haptics.Play(HapticPreset::SoftImpact);
  haptics.Play(HapticPreset::MediumImpact);

  const std::vector<PlayedHaptic> expected = {{HapticPreset::Success, 0.0f},
                                              {HapticPreset::Failure, 0.25f},
                                              {HapticPreset::SoftImpact, 0.5f},
                                              {HapticPreset::MediumImpact, 0.5f}};
  EXPECT_EQ(haptics.Played(), expected);
  EXPECT_EQ(capture.Messages(LogLevel::Debug),
            (std::vector<std::string>{"Haptics: success", "Haptics: failure", "Haptics: soft impact",
                                      "Haptics: medium impact"}));
}
