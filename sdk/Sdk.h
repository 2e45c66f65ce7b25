#pragma once
// The vendor packages the game reaches, with the backends chosen at start-up. The app adds one
// to the engine (Engine::Instance().EmplaceService<sdk::Sdk>(settings)); the engine owns it and
// calls it at every frame start, which is when store-review callbacks are delivered and the
// simulated remote fetch and ad network advance.
//
// Analytics go to the data folder's analytics.jsonl and, unless turned off, to an in-memory
// recorder. Remote values
// come from <content>/remote_config.json, overridden by <data folder>/remote_config.json,
// overridden by the --remote-config file. In the window the app gives the store review a
// presenter that shows the rating dialog; headless, flows end at once.
#include <filesystem>
#include <memory>

#include "engine/core/EngineService.h"
#include "sdk/ads/PendraAds.h"
#include "sdk/analytics/FanOutAnalytics.h"
#include "sdk/analytics/JsonLinesAnalytics.h"
#include "sdk/analytics/RecordingAnalytics.h"
#include "sdk/attribution/RecordingAttribution.h"
#include "sdk/haptics/RecordingHaptics.h"
#include "sdk/remote/LayeredRemoteConfig.h"
#include "sdk/review/SimulatedStoreReview.h"

namespace sdk {

struct SdkSettings {
  // The game's content folder, holding the shipped remote_config.json. Empty: no shipped layer.
  std::filesystem::path contentFolder;
  // The persistent data folder (engine::DataFolder::Path() in the game). Empty: no analytics
  // file and no data-folder remote layer, as tests usually want.
  std::filesystem::path dataFolder;
  // --remote-config FILE; empty for none. A named file that is missing is logged as an error.
  std::filesystem::path remoteConfigFile;
  // Seconds of unscaled frame time before remote values count as fetched.
  float remoteFetchDelaySeconds = 0.0f;
  // The analytics, haptics and attribution recorders keep what they receive, for tests to read.
  // The game turns this off: kept for a whole session, they would grow with every level.
  bool keepRecords = true;
  // The simulated ad network (the app reads them from <content>/ads.json).
  AdsSettings ads;
};

class Sdk : public engine::EngineService {
 public:
  static constexpr const char* kRemoteConfigFileName = "remote_config.json";

  explicit Sdk(const SdkSettings& settings = {});
  ~Sdk() override;
  Sdk(const Sdk&) = delete;
  Sdk& operator=(const Sdk&) = delete;

  // The running engine's Sdk, or null when there is no engine or no Sdk in it. Transient.
  static Sdk* Current();

  // The accessors return references that live as long as this object.
  // Every event sent here reaches the file (when there is a data folder) and the recorder (when
  // records are kept).
  PublisherAnalytics& analytics() { return _analytics; }
  RecordingAnalytics& analyticsRecorder() { return _recorder; }
  LayeredRemoteConfig& remoteConfig() { return _remote; }
  RecordingAttribution& attribution() { return _attribution; }
  SimulatedStoreReview& storeReview() { return _review; }
  RecordingHaptics& haptics() { return _haptics; }
  PendraAds& ads() { return _ads; }

  void OnFrameStart() override;

 private:
  RecordingAnalytics _recorder;
  std::unique_ptr<JsonLinesAnalytics> _analyticsFile;
  FanOutAnalytics _analytics;
  LayeredRemoteConfig _remote;
  RecordingAttribution _attribution;
  SimulatedStoreReview _review;
  RecordingHaptics _haptics;
  PendraAds _ads;
};

}  // namespace sdk
