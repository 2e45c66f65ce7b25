/*
 * Turns one settings object into the running set of simulated services and advances the timed ones
 * once per frame. The constructor picks the remote config layers and the analytics receivers. Each
 * frame start then moves on the remote values, the finished reviews and the ads, in that order.
 */
#include "sdk/Sdk.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace sdk {

namespace {
std::vector<RemoteConfigSource> RemoteSources(const SdkSettings& settings) {
  // Lowest precedence first: a later source overrides an earlier one, so the order of these pushes
  // matters.
  std::vector<RemoteConfigSource> sources;
  // The shipped file belongs to the install: its absence means a broken content folder.
  if (!settings.contentFolder.empty()) {
    sources.push_back({settings.contentFolder / Sdk::kRemoteConfigFileName, true});
  }
  if (!settings.dataFolder.empty()) {
    // This layer is optional, so a missing file here is normal.
    sources.push_back({settings.dataFolder / Sdk::kRemoteConfigFileName, false});
  }
  if (!settings.remoteConfigFile.empty()) sources.push_back({settings.remoteConfigFile, true});
  return sources;
}
}  // namespace

Sdk::Sdk(const SdkSettings& settings)
    : _remote(RemoteSources(settings), settings.remoteFetchDelaySeconds), _ads(settings.ads) {
  if (!settings.dataFolder.empty()) {
    _analyticsFile = std::make_unique<JsonLinesAnalytics>(settings.dataFolder);
    _analytics.Add(*_analyticsFile);
  }
  if (settings.keepRecords) _analytics.Add(_recorder);
  _attribution.KeepRecords(settings.keepRecords);
  _haptics.KeepRecords(settings.keepRecords);
}

Sdk::~Sdk() = default;

Sdk* Sdk::Current() {
  engine::Engine* e = engine::Engine::TryInstance();
  return e == nullptr ? nullptr : e->GetService<Sdk>();
}

void Sdk::OnFrameStart() {
  _remote.Tick(engine::Time::unscaledDeltaTime());
  _review.DeliverFinished();
  _ads.Tick(engine::Time::unscaledDeltaTime());
}

}  // namespace sdk
