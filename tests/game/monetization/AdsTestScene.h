#pragma once
// The real game scene with its ads manager started on a given ad network, and the helpers the
// ads tests share.
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Time.h"
#include "game/monetization/AdsManager.h"
#include "game/monetization/IAdReward.h"
#include "game/reporting/KelvorPlatformSettings.h"
#include "sdk/Sdk.h"
#include "support/GameTestContext.h"

namespace kv_ads_test {

inline constexpr const char* kAppKey = "1b7d3e9fa";

// Counts what the ads manager tells it.
struct RecordingReward : Game::GenericSystems::MonetizationSystems::IAdReward {
  int rewarded = 0, failed = 0, skipped = 0;
  void OnReward() override { ++rewarded; }
  void OnRewardFailed() override { ++failed; }
  void OnRewardSkipped() override { ++skipped; }
  std::string GetRewardName() override { return "RW_Test"; }
  float GetRewardAmount() override { return 0.0f; }
  ~RecordingReward() override {
    if (auto* ads = Game::GenericSystems::MonetizationSystems::AdsManager::Instance()) ads->ForgetAdReward(*this);
  }
};

// A custom analytics event as "name level k=v k=v" in the order the parameters arrived.
inline std::string Describe(const sdk::AnalyticsEvent& e) {
  std::string line = e.name + " " + std::to_string(e.level);
  for (const sdk::EventParams::Entry& p : e.params.Entries()) {
    line += " " + p.name + "=";
    if (const auto* i = std::get_if<int32_t>(&p.value)) line += std::to_string(*i);
    if (const auto* d = std::get_if<double>(&p.value)) line += std::to_string(*d);
    if (const auto* s = std::get_if<std::string>(&p.value)) line += *s;
  }
  return line;
}

class AdsScene {
 public:
  kvtest::GameTestContext context;

  AdsScene() {
    KelvorCore::Scripts::KelvorPlatformSettings settings;
    settings.adsAppKey = kAppKey;
    KelvorCore::Scripts::KelvorPlatformSettings::SetCurrent(settings);
  }
  ~AdsScene() { KelvorCore::Scripts::KelvorPlatformSettings::SetCurrent({}); }

  // Starts the game scene on a network with the given mode ("" for the defaults), the remote
  // debug switch as given, and runs until the ads manager is initialised and its ads are loaded.
  void Start(const std::string& mode = "always-fill", bool adsDebug = false, bool closesByItself = true) {
    sdk::AdsSettings settings;
    if (!mode.empty()) settings.ApplyMode(mode);
    ads().SetSettings(settings);
    ads().SetClosesByItself(closesByItself);
    if (adsDebug) context.vendor().remoteConfig().AddLayer("test", R"({"v0_enable_ads_debug": true})");
    context.LoadScene();
    Wait(1.0f);
  }
  // Frames for `seconds` of unscaled time (game time stands still behind an ad).
  void Wait(float seconds) { context.Step(static_cast<int>(std::ceil(seconds / context.frameSeconds()))); }

  sdk::PendraAds& ads() { return context.vendor().ads(); }
  Game::GenericSystems::MonetizationSystems::AdsManager* manager() {
    return Game::GenericSystems::MonetizationSystems::AdsManager::Instance();
  }
  std::vector<std::string> Events(std::string_view prefix = "") {
    std::vector<std::string> lines;
    for (const sdk::AnalyticsEvent& e : context.vendor().analyticsRecorder().Events()) {
      if (e.kind == sdk::AnalyticsEventKind::Custom && e.name.rfind(prefix, 0) == 0) lines.push_back(Describe(e));
    }
    return lines;
  }
  void ClearEvents() { context.vendor().analyticsRecorder().Clear(); }
};

}  // namespace kv_ads_test
