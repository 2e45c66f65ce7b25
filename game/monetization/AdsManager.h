#pragma once
// The single owner of advertising: starts the mediation package with the application key, shows
// interstitials when asked, runs the rewarded exchange for any IAdReward, loads the banner,
// stops game time and tells the audio while a full-screen ad is open, and reports every ad
// notification as a debug analytics event. The first manager lives for the whole run and
// survives scene loads; a later one destroys itself at creation. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"

namespace sdk {
class PendraAds;
struct AdErrorInfo;
struct RewardPlacement;
}  // namespace sdk

namespace Game::GenericSystems::MonetizationSystems {

class IAdReward;

class AdsManager final : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(AdsManager);

  // The application key the package starts with; empty takes "adsAppKey" of
  // content/platform.json. Never logged.
  std::string _appkey;
  float interAdTriggerThreshold = 30.0f;
  float interAdTriggerInstantThreshold = 90.0f;

  // The live manager, or nullptr. Transient.
  static AdsManager* Instance() { return _instance.get(); }

  float InterAdTriggerThreshold() const;
  float InterAdTriggerInstantPlayThreshold() const;
  bool EnableAdTriggerPoints() const;
  bool EnableAdTriggerInstantPlay() const;

  bool IsInterAdReady = false;
  bool IsAdsInit = false;
  bool IsAdsDisabled = false;
  // What ad trigger points wait for. Nothing in this game grants it; a layout or a test may.
  bool CanTriggerInterAd() const { return _canTriggerInterAd; }
  void SetCanTriggerInterAd(bool can) { _canTriggerInterAd = can; }
  bool IsInterAdPaused() const { return _isInterAdPaused; }
  // The last requester of a rewarded ad (it gets the result), or nullptr, also once it has been
  // destroyed. Transient.
  IAdReward* CurrentAdReward() const;

  // Raised by whoever turns ads off.
  engine::Event<> OnAdsDisabled;
  engine::Event<> InterOpenedAction;
  engine::Event<> InterClosedAction;
  engine::Event<> RewardedOpenedAction;
  engine::Event<> RewardedClosedAction;

  // Shows an interstitial when ads are on, the package is initialised and one is ready.
  void PlayInterAd();
  // Remembers `adReward` (it must stay alive until it is told the result or another request
  // replaces it; an IAdReward that goes away calls ForgetAdReward), then shows a rewarded ad if
  // one is available. Without one nothing else happens.
  void PlayRewardedAd(IAdReward& adReward);
  // A requester about to be destroyed: it will not be told a result.
  void ForgetAdReward(const IAdReward& adReward);
  void PlayBannerAd();
  void StopBannerAd();
  void HideBanner();
  void ShowBanner();
  void PauseInterAd() { _isInterAdPaused = true; }
  void ResumeInterAd() { _isInterAdPaused = false; }
  void StartInterAdTimer() { IsInterAdReady = true; }
  void StopInterAdTimer() { IsInterAdReady = false; }

  float InterAdCurrentTimer() const { return _interAdCurrentTimer; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  sdk::PendraAds* Package() const;
  void InitializeAds();
  void ResetInterAdTimer(const std::string& calledFrom);

  void OnPendraAdsSdkInitializedEvent();
  void OnPendraAdsAdLoadedEvent();
  void OnPendraAdsAdFailedEvent(const std::string& adUnit, const std::string& errorMessage);
  void OnPendraAdsAdClickedEvent();
  void OnPendraAdsAdExpandedEvent(const std::string& adUnit);
  void OnPendraAdsAdCollapsedEvent(const std::string& adUnit);
  void OnPendraAdsInterstitialLoadedEvent(const std::string& adUnit);
  void OnPendraAdsInterstitialFailedEvent(const sdk::AdErrorInfo& error);
  void OnPendraAdsInterstitialDismissedEvent();
  void OnPendraAdsInterstitialExpiredEvent(const std::string& adUnit);
  void OnPendraAdsInterstitialShownEvent();
  void OnPendraAdsInterstitialClickedEvent();
  void OnPendraAdsRewardedVideoLoadedEvent(const std::string& adUnit);
  void OnPendraAdsRewardedVideoFailedEvent(const std::string& adUnit, const std::string& errorMessage);
  void OnPendraAdsRewardedVideoExpiredEvent(const std::string& adUnit);
  void OnPendraAdsRewardedVideoShownEvent();
  void OnPendraAdsRewardedVideoClickedEvent();
  void OnPendraAdsRewardedVideoFailedToPlayEvent();
  void OnPendraAdsRewardedVideoReceivedRewardEvent(const sdk::RewardPlacement& placement);
  void OnPendraAdsRewardedVideoClosedEvent();
  void OnPendraAdsRewardedVideoLeavingApplicationEvent(const std::string& adUnit);
  void RewardedAdResultCallback(int32_t result);
  void OnInterstitialAdOpenedEvent();
  void OnInterstitialAdClosedEvent();
  void OnRewardedVideoAdOpenedEvent();
  void OnRewardedVideoAdClosedEvent();

  void FullScreenOpened();
  void FullScreenClosed();
  void Unsubscribe();

  static inline engine::Ref<AdsManager> _instance;

  float _interAdCurrentTimer = 0.0f;
  bool _canTriggerInterAd = false;
  bool _isInterAdPaused = false;
  IAdReward* _currentAdReward = nullptr;
  // Set when the requester is an engine object, whose destruction the manager then notices.
  engine::Ref<engine::Object> _currentAdRewardObject;
  float _cachedTimeScale = 1.0f;
  engine::Subscription _stopBannerOnDisabled;
  // Package notifications this manager listens to, undone when it goes.
  std::vector<std::function<void()>> _unsubscribe;
};

}  // namespace Game::GenericSystems::MonetizationSystems
