#pragma once
// A running engine whose web client records instead of sending, stored settings in a fresh
// folder, platform settings for a made-up server, the publisher packages, and both reporter
// clocks stopped at a known instant.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/net/NetService.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"
#include "game/monetization/PublisherExtension.h"
#include "game/reporting/KelvorInGameEventManager.h"
#include "game/reporting/KelvorPlatformSettings.h"
#include "game/reporting/detail/ReportingClock.h"
#include "sdk/Sdk.h"
#include "sdk/TempFolder.h"
#include "support/RecordingWebClient.h"

namespace kv_reporting_test {

using namespace std::chrono;

// 2024-03-05T06:07:08.1234567Z
inline system_clock::time_point StartInstant() {
  return sys_days{year{2024} / March / 5} + hours{6} + minutes{7} + seconds{8} +
         duration_cast<system_clock::duration>(duration<int64_t, std::ratio<1, 10'000'000>>{1234567});
}

class ReporterContext {
 public:
  ReporterContext() {
    engine::DataFolder::SetOverride(folder.path());
    engine::Prefs::ResetDefaultForTests();
    Game::GenericSystems::MonetizationSystems::PublisherExtension::ResetForTests();
    KelvorCore::Scripts::KelvorInGameEventManager::ResetForTests();
    KelvorCore::Scripts::KelvorPlatformSettings::SetCurrent({"https://events.test", "app-1", "secret-key", ""});
    KelvorCore::Scripts::detail::ReportingClock::FreezeForTests(StartInstant());
    auto client = std::make_unique<engine::testing::RecordingWebClient>();
    web = client.get();
    engine.EmplaceService<engine::NetService>(std::move(client));
  }
  ~ReporterContext() {
    KelvorCore::Scripts::detail::ReportingClock::UseSystemClocksForTests();
    KelvorCore::Scripts::KelvorInGameEventManager::ResetForTests();
    KelvorCore::Scripts::KelvorPlatformSettings::SetCurrent({});
    Game::GenericSystems::MonetizationSystems::PublisherExtension::ResetForTests();
    engine::Prefs::ResetDefaultForTests();
    engine::DataFolder::ResetForTests();
  }

  static void Advance(duration<double> by) {
    KelvorCore::Scripts::detail::ReportingClock::AdvanceForTests(duration_cast<nanoseconds>(by));
  }
  // `seconds` of frames at 50 frames per second.
  void Play(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5); ++i) engine.Tick(0.02f);
  }
  std::vector<engine::WebRequest> Requests() const { return web->Requests(); }

  sdk::testing::TempFolder folder;
  engine::Engine engine;
  sdk::Sdk& vendor = engine.EmplaceService<sdk::Sdk>();
  engine::testing::RecordingWebClient* web = nullptr;
};

// The headers every report carries, in order.
inline std::vector<std::pair<std::string, std::string>> HeaderList(const engine::WebRequest& request) {
  std::vector<std::pair<std::string, std::string>> list;
  for (const auto& header : request.headers) list.emplace_back(header.name, header.value);
  return list;
}

inline const std::vector<std::pair<std::string, std::string>> kReportHeaders = {
    {"Authorization", "Basic secret-key"}, {"Content-Type", "application/json"}, {"Accept", "*/*"}};

}  // namespace kv_reporting_test
