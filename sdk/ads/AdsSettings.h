#pragma once
// How the simulated ad network behaves: how long it takes to start and to load, how often an ad
// request is filled, how long an ad runs and how a run without a player ends. Read from
// content/ads.json; one of the named modes (--ads) can force a path for tests and QA.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/data/Diagnostics.h"

namespace sdk {

// How a full-screen ad that nobody can watch (a headless run) ends.
enum class AdAutoResult : uint8_t { Finished, Skipped };

struct AdsSettings {
  static constexpr const char* kFileName = "ads.json";

  float initDelaySeconds = 0.5f;      // from Init to the SDK-initialised notification
  bool initFails = false;             // Init throws, as a broken SDK set-up would
  float loadSeconds = 0.25f;          // one load request, banner included
  float retrySeconds = 5.0f;          // after a load that was not filled
  float interstitialFillRate = 1.0f;  // 0..1: the chance a load request is filled
  float rewardedFillRate = 1.0f;
  float bannerFillRate = 1.0f;
  bool showFails = false;             // every show fails to play
  float interstitialSeconds = 3.0f;   // how long an ad runs before it can be closed
  float rewardedSeconds = 5.0f;
  float expireSeconds = 3600.0f;      // a loaded ad that is not shown expires and is reloaded
  AdAutoResult autoResult = AdAutoResult::Finished;
  uint32_t seed = 1;                  // the fill draws; a seed makes a run repeatable
  std::string bannerAdUnit = "banner";
  std::string interstitialAdUnit = "interstitial";
  std::string rewardedAdUnit = "rewarded";
  std::string rewardPlacementName = "DefaultRewardedVideo";
  int32_t rewardAmount = 1;

  // Reads `file` over the defaults. Unknown keys, wrong types and values out of range are
  // problems naming the file and the key; nothing is returned then.
  static engine::DataResult<AdsSettings> Load(const std::filesystem::path& file);
  // Forces a path: "always-fill" (every request filled, every ad watched), "no-fill" (nothing
  // is ever filled), "skip" (filled, closed early), "fail" (filled, every show fails). False
  // for any other name, with nothing changed.
  bool ApplyMode(std::string_view mode);
  // The names ApplyMode takes, for the command line's help and checks.
  static constexpr std::string_view kModes[] = {"always-fill", "no-fill", "skip", "fail"};
};

}  // namespace sdk
