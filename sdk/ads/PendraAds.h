#pragma once
// The publisher's ad-mediation package, simulated: it starts after a delay, loads interstitials,
// rewarded ads and a banner with a fill rate and a load time, reloads after a show, a failed
// load or an expiry, shows full-screen ads through a presenter and raises the package's
// notifications. Time is the Sdk's frame-start Tick in unscaled seconds, so ads run while the
// game's time scale is 0. Everything is delivered at a later Tick than the call that caused it,
// as a real network would. A load that is not filled and a show that fails are logged once per
// kind; the game is told through the notifications. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "sdk/ads/AdNetworkHub.h"
#include "sdk/ads/AdPresenter.h"
#include "sdk/ads/AdsSettings.h"

namespace sdk {

// The values of the rewarded-result callback.
enum class RewardedAdResult : int32_t { Failed = 0, Skipped = 1, Finished = 2 };

struct AdErrorInfo {
  int32_t code = 0;
  std::string message;
};

struct RewardPlacement {
  std::string name;
  int32_t amount = 0;
};

class PendraAds {
 public:
  // Error codes of interstitial failures.
  static constexpr int32_t kNoFill = 204;
  static constexpr int32_t kShowFailed = 509;

  explicit PendraAds(AdsSettings settings = {});
  ~PendraAds();
  PendraAds(const PendraAds&) = delete;
  PendraAds& operator=(const PendraAds&) = delete;

  const AdsSettings& settings() const { return _settings; }
  // New settings count from the next request on.
  void SetSettings(AdsSettings settings) { _settings = std::move(settings); }

  // Starts the package; OnSdkInitializedEvent follows after initDelaySeconds. Throws
  // std::invalid_argument for a key that is not nine lower-case hexadecimal characters and
  // std::runtime_error when the settings make initialisation fail. A second call does nothing.
  void Init(std::string_view appKey);
  bool IsInitialized() const { return _initialized; }

  engine::Event<> OnSdkInitializedEvent;
  // Banner.
  engine::Event<> OnAdLoadedEvent;
  engine::Event<const std::string& /*adUnit*/, const std::string& /*error*/> OnAdFailedEvent;
  engine::Event<> OnAdClickedEvent;
  engine::Event<const std::string& /*adUnit*/> OnAdExpandedEvent;
  engine::Event<const std::string& /*adUnit*/> OnAdCollapsedEvent;
  // Interstitial.
  engine::Event<const std::string& /*adUnit*/> OnInterstitialLoadedEvent;
  engine::Event<const AdErrorInfo&> OnInterstitialFailedEvent;
  engine::Event<> OnInterstitialDismissedEvent;
  engine::Event<const std::string& /*adUnit*/> OnInterstitialExpiredEvent;
  engine::Event<> OnInterstitialShownEvent;
  engine::Event<> OnInterstitialClickedEvent;
  // Rewarded.
  engine::Event<const std::string& /*adUnit*/> OnRewardedVideoLoadedEvent;
  engine::Event<const std::string& /*adUnit*/, const std::string& /*error*/> OnRewardedVideoFailedEvent;
  engine::Event<const std::string& /*adUnit*/> OnRewardedVideoExpiredEvent;
  engine::Event<> OnRewardedVideoShownEvent;
  engine::Event<> OnRewardedVideoClickedEvent;
  engine::Event<> OnRewardedVideoFailedToPlayEvent;
  engine::Event<const RewardPlacement&> OnRewardedVideoReceivedRewardEvent;
  engine::Event<> OnRewardedVideoClosedEvent;
  engine::Event<const std::string& /*adUnit*/> OnRewardedVideoLeavingApplicationEvent;

  // Receives the result of every rewarded ad shown: Failed (0), Skipped (1), Finished (2).
  void SetRewardedResultCallback(std::function<void(int32_t)> callback) { _resultCallback = std::move(callback); }

  // The banner shows once loaded, unless hidden; destroying it ends a pending load.
  void LoadBanner();
  void ShowBanner();
  void HideBanner();
  void DestroyBanner();
  bool IsBannerShown() const;

  bool IsInterstitialReady() const;
  void ShowInterstitial();
  bool IsRewardedAvailable() const;
  void ShowRewarded();
  // A full-screen ad is open.
  bool IsShowing() const;

  AdNetworkHub& hub() { return _hub; }

  // Who draws full-screen ads (not owned; nullptr for none). Without one every ad ends by itself.
  void SetPresenter(AdPresenter* presenter) { _presenter = presenter; }
  AdPresenter* presenter() const { return _presenter; }
  // Ads end by themselves after their length, with settings().autoResult (a headless run).
  void SetClosesByItself(bool closes) { _closesByItself = closes; }

  // The presenter reports the player's actions on the open ad; ignored when none is open.
  void CloseAd(AdViewEnd end);
  void ClickAd();
  // The player tapped the banner.
  void ClickBanner();

  void Tick(float unscaledDeltaSeconds);

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
  AdsSettings _settings;
  AdNetworkHub _hub;
  std::function<void(int32_t)> _resultCallback;
  AdPresenter* _presenter = nullptr;
  bool _closesByItself = false;
  bool _initialized = false;
  bool _initStarted = false;

  friend struct Impl;
};

}  // namespace sdk
