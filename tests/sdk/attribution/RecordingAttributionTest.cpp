/*
 * Checks that RecordingAttribution keeps well-formed event tokens in order and logs an error for
 * the others, without throwing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "sdk/attribution/RecordingAttribution.h"

using engine::LogCapture;
using engine::LogLevel;

TEST(RecordingAttribution, RecordsWellFormedTokensAndRejectsOthers) {
  sdk::RecordingAttribution attribution;
  LogCapture capture;
  attribution.TrackEvent("a1b2c3");
  // Empty, too short, too long, uppercase, a punctuation mark and a space: six tokens, hence the
  // six errors counted below.
  for (const char* bad : {"", "a1b2c", "a1b2c3d", "A1B2C3", "a1b2c!", "a1 2c3"}) {
    attribution.TrackEvent(bad);
  }
  attribution.TrackEvent("zz9900");

  EXPECT_EQ(attribution.TrackedTokens(), (std::vector<std::string>{"a1b2c3", "zz9900"}));
  EXPECT_EQ(capture.Messages(LogLevel::Info),
            (std::vector<std::string>{"Attribution: tracked event a1b2c3", "Attribution: tracked event zz9900"}));
  EXPECT_EQ(capture.Count(LogLevel::Error), 6u);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Attribution: malformed event token \"A1B2C3\""));
}
