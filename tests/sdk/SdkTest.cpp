/*
 * Exercises Sdk as a whole, from SdkSettings through its accessors to what lands in memory and on
 * disk. Each test that uses folders declares them before the Sdk, so they outlive it. Results are
 * read back through the recorders, the remote config getters or the analytics.jsonl file. One test
 * registers the Sdk with an Engine instead and lets the engine's ticks drive the remote fetch.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "sdk/Sdk.h"
#include "sdk/TempFolder.h"

using engine::LogCapture;
using engine::LogLevel;
using sdk::Sdk;
using sdk::SdkSettings;
using sdk::testing::TempFolder;

TEST(Sdk, ReadsTheThreeRemoteLayersFromTheirFoldersInOrder) {
  TempFolder content;
  TempFolder data;
  TempFolder elsewhere;
  // The keys are staggered so that each layer decides one of them: the rate goes 1, 3, 5, the
  // level number stops at 4, and the debug flag exists here alone.
  content.Write("remote_config.json", R"({"v0_rate_us": 1, "v0_start_all_inter_ads_level_number": 2,
                                          "v0_enable_ads_debug": false})");
  data.Write("remote_config.json", R"({"v0_rate_us": 3, "v0_start_all_inter_ads_level_number": 4})");
  elsewhere.Write("tuning.json", R"({"v0_rate_us": 5})");

  Sdk sdk(SdkSettings{content.path(), data.path(), elsewhere / "tuning.json", 0.0f, true, {}});
  EXPECT_EQ(sdk.remoteConfig().GetInt("v0_rate_us", 0), 5);
  EXPECT_EQ(sdk.remoteConfig().GetInt("v0_start_all_inter_ads_level_number", 0), 4);
  EXPECT_FALSE(sdk.remoteConfig().GetBool("v0_enable_ads_debug", true));
}

TEST(Sdk, AnalyticsReachTheDataFolderFileAndTheRecorder) {
  TempFolder data;
  {
    // The inner scope ends the Sdk before the file is read below.
    SdkSettings settings;
    settings.dataFolder = data.path();
    Sdk sdk(settings);
    sdk.analytics().LevelStarted(1);
    sdk.analytics().CustomEvent("rw_revive", 1);
    ASSERT_EQ(sdk.analyticsRecorder().Events().size(), 2u);
    EXPECT_EQ(sdk.analyticsRecorder().Events()[1].name, "rw_revive");
  }
  const std::string text = data.Read("analytics.jsonl");
  // The search starts after the time field, which comes from the real clock here, and ends with
  // the newline to prove the line is complete.
  EXPECT_NE(text.find(R"("event":"level_started","level":1,"params":{}})" "\n"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("event":"rw_revive","level":1,"params":{}})" "\n"), std::string::npos) << text;
}

TEST(Sdk, WithoutFoldersNothingIsReadOrWrittenAndNothingComplains) {
  LogCapture capture;
  Sdk sdk;
  sdk.analytics().LevelFailed(2);
  EXPECT_EQ(sdk.analyticsRecorder().Events().size(), 1u);
  EXPECT_EQ(sdk.remoteConfig().GetInt("v0_rate_us", 7), 7);
  EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
  EXPECT_EQ(capture.Count(LogLevel::Warning), 0u);
}

TEST(Sdk, AsAnEngineServiceItIsFoundAndTheFetchFollowsUnscaledFrameTime) {
  EXPECT_EQ(Sdk::Current(), nullptr);
  engine::Engine engine;
  SdkSettings settings;
  settings.remoteFetchDelaySeconds = 0.1f;
  Sdk& sdk = engine.EmplaceService<Sdk>(settings);
  EXPECT_EQ(Sdk::Current(), &sdk);
  ASSERT_TRUE(sdk.remoteConfig().AddLayer("test", R"({"mt_delay_first_loading_duration": 0.0})"));

  engine::Time::SetTimeScale(0.0f);  // as during a full-screen ad
  int frames = 0;
  // The cap of 100 frames ends the loop if the fetch never arrives.
  while (!sdk.remoteConfig().IsFetched() && frames < 100) {
    // Until the fetch, the layer's 0.0 stays hidden and the default of 1.0 is answered.
    EXPECT_EQ(sdk.remoteConfig().GetFloat("mt_delay_first_loading_duration", 1.0f), 1.0f);
    engine.Tick(0.02f);
    ++frames;
  }
  // 0.1 s of delay at 0.02 s a frame is 5 frames, although the time scale is 0.
  EXPECT_EQ(frames, 5);
  EXPECT_EQ(sdk.remoteConfig().GetFloat("mt_delay_first_loading_duration", 1.0f), 0.0f);
}

// The game turns the recorders off: over a long session they would hold every event, haptic and
// token sent, for ever. The file still receives every event.
TEST(Sdk, WithoutRecordsNothingAccumulatesInMemory) {
  TempFolder data;
  SdkSettings settings;
  settings.dataFolder = data.path();
  settings.keepRecords = false;
  Sdk sdk(settings);
  for (int level = 1; level <= 100; ++level) {
    sdk.analytics().LevelStarted(level);
    sdk.haptics().Play(sdk::HapticPreset::Success);
    // The token has the six-character form that attribution accepts, so the empty list below is
    // not due to a rejected token.
    sdk.attribution().TrackEvent("abc123");
  }
  EXPECT_TRUE(sdk.analyticsRecorder().Events().empty());
  EXPECT_TRUE(sdk.haptics().Played().empty());
  EXPECT_TRUE(sdk.attribution().TrackedTokens().empty());
  EXPECT_NE(data.Read("analytics.jsonl").find(R"("level":100)"), std::string::npos);
}
