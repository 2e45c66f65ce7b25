/*
 * Connects the game to the ad mediation package through one manager that outlives scene loads.
 * Awake claims the instance and starts the package; its initialized event then attaches the
 * remaining listeners, starts the banner and opens the way for interstitials. Events arrive from
 * two sources: those of the package are mostly passed on as debug reports, while those of its
 * network hub stop and resume the game around full-screen ads. Rewarded results come by a separate
 * callback and go to the reward remembered by PlayRewardedAd.
 */
#include "game/monetization/AdsManager.h"

#include <cmath>
#include <cstdio>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "game/monetization/DefaultValueKeys.h"
#include "game/monetization/GameLauncher.h"
#include "game/monetization/IAdReward.h"
#include "game/monetization/KelvorParams.h"
#include "game/monetization/MonetizationEventKeys.h"
#include "game/monetization/MonetizationRemoteKeys.h"
#include "game/monetization/PublisherEvents.h"
#include "game/monetization/PublisherExtension.h"
#include "game/reporting/KelvorPlatformSettings.h"
#include "sdk/Sdk.h"

namespace Game::GenericSystems::MonetizationSystems {

KV_COMPONENT(AdsManager, "AdsManager", KV_FIELD(_appkey), KV_FIELD(interAdTriggerThreshold),
             KV_FIELD(interAdTriggerInstantThreshold))

namespace {

using Keys = MonetizationEventKeys;

// Returns the params by value so that a handler can chain further Set calls for its own fields.
KelvorParams Desc(std::string_view text) { return KelvorParams::New().Set("desc", text); }

void Debug(std::string_view key, const KelvorParams& params) { PublisherEvents::KelvorEventDebug(key, params, false); }

// Subscribes `handler` to `event` and returns how to undo it.
template <class... Args, class F>
std::function<void()> Listen(engine::Event<Args...>& event, F handler) {
  // The returned function keeps a reference to the event itself, not a copy, so the event must
  // still exist when the undo runs. The subscription is copied into it.
  engine::Subscription s = event.Subscribe(std::move(handler));
  return [&event, s] { event.Unsubscribe(s); };
}

}  // namespace

// The component's own field is handed over as the default, so a threshold can be tuned per scene
// and still be set remotely. Nothing is cached: each call asks again.
float AdsManager::InterAdTriggerThreshold() const {
  return PublisherExtension::GetRemoteFloat(MonetizationRemoteKeys::InterAdTriggerTime, interAdTriggerThreshold);
}
float AdsManager::InterAdTriggerInstantPlayThreshold() const {
  return PublisherExtension::GetRemoteFloat(MonetizationRemoteKeys::InterAdTriggerInstantPlayThreshold,
                                            interAdTriggerInstantThreshold);
}
// Unlike the thresholds, the two switches take their defaults from constants, not from fields of
// the component.
bool AdsManager::EnableAdTriggerPoints() const {
  return PublisherExtension::GetRemoteBool(MonetizationRemoteKeys::EnableAdTriggerPoints,
                                           DefaultValueKeys::EnableAdTriggerPoints);
}
bool AdsManager::EnableAdTriggerInstantPlay() const {
  return PublisherExtension::GetRemoteBool(MonetizationRemoteKeys::EnableInterAdTriggerInstantPlay,
                                           DefaultValueKeys::EnableInterAdTriggerInstantPlay);
}

IAdReward* AdsManager::CurrentAdReward() const {
  if (_currentAdReward == nullptr) return nullptr;
  // A key other than 0 means the reward was an engine object when it was stored; if that object is
  // now gone, the bare pointer must not be used. Key 0 means it was no engine object, so its life
  // cannot be checked here, and its owner has to call ForgetAdReward before it goes.
  if (_currentAdRewardObject.Key() != 0 && !_currentAdRewardObject) return nullptr;
  return _currentAdReward;
}

sdk::PendraAds* AdsManager::Package() const {
  // Looked up at each use instead of stored, because the SDK may not be running; every caller
  // tests for null.
  sdk::Sdk* vendor = sdk::Sdk::Current();
  return vendor == nullptr ? nullptr : &vendor->ads();
}

void AdsManager::Awake() {
  // A second manager, as when a scene holding one is loaded again, destroys its own object and
  // returns before it has registered or subscribed anything.
  if (AdsManager* first = Instance(); first != nullptr && first != this) {
    engine::Destroy(gameObject());
    return;
  }
  _instance = engine::Ref<AdsManager>(this);
  engine::SceneManager::DontDestroyOnLoad(gameObject());
  // The player captures nothing and looks the instance up when called, so it does nothing once the
  // manager is gone.
  PublisherEvents::SetInterstitialPlayer([] {
    if (AdsManager* ads = Instance()) ads->PlayInterAd();
  });
  // Read once at start, as the publisher's dashboards expect; nothing waits for it.
  PublisherExtension::GetRemoteFloat(MonetizationRemoteKeys::DelayAdsInitDuration, DefaultValueKeys::DelayAdsInitDuration);
  InitializeAds();
}

void AdsManager::InitializeAds() {
  try {
    sdk::PendraAds* ads = Package();
    // Thrown to share the handler below with failures of Init: either way the reason is reported
    // and the game starts without ads.
    if (ads == nullptr) throw std::runtime_error("the ad mediation package is not running");
    // A key set on the component wins; an empty one falls back to the platform settings.
    const std::string& key =
        _appkey.empty() ? KelvorCore::Scripts::KelvorPlatformSettings::Current().adsAppKey : _appkey;
    ads->Init(key);
    // Just this listener is attached now; the others wait until the package reports that it is
    // initialized.
    _unsubscribe.push_back(Listen(ads->OnSdkInitializedEvent, [this] { OnPendraAdsSdkInitializedEvent(); }));
  } catch (const std::exception& e) {
    std::printf("AdsManager: %s; the game goes on without ads\n", e.what());
    std::fflush(stdout);
    engine::Log::Warning(std::string("AdsManager: ") + e.what() + "; the game goes on without ads");
  }
}

void AdsManager::OnDestroy() {
  // A duplicate destroyed by Awake also gets here. Without this test it would remove the
  // interstitial player and the instance that belong to the first manager.
  if (!_instance.SameAs(engine::Ref<AdsManager>(this))) return;
  Unsubscribe();
  // Kept apart from the _unsubscribe list because it listens to this manager's own event, and it
  // exists only if ads were enabled when the package initialized.
  if (_stopBannerOnDisabled) OnAdsDisabled.Unsubscribe(_stopBannerOnDisabled);
  PublisherEvents::SetInterstitialPlayer({});
  _instance = {};
}

void AdsManager::Unsubscribe() {
  // The handlers hold a bare this, so they have to be detached before the manager goes. Clearing
  // the list afterwards keeps a second call from undoing anything twice.
  for (auto& undo : _unsubscribe) undo();
  _unsubscribe.clear();
  if (sdk::PendraAds* ads = Package()) ads->SetRewardedResultCallback({});
}

void AdsManager::OnPendraAdsSdkInitializedEvent() {
  Debug(Keys::PendraAdsInit, Desc("Pendra ads init."));
  IsAdsInit = true;
  sdk::PendraAds* ads = Package();
  if (ads == nullptr) return;
  // Rewarded outcomes (finished, skipped, failed) come through this single callback slot, not
  // through an event, which is why Unsubscribe empties it separately.
  ads->SetRewardedResultCallback([this](int32_t result) { RewardedAdResultCallback(result); });
  auto& u = _unsubscribe;
  u.push_back(Listen(ads->OnAdLoadedEvent, [this] { OnPendraAdsAdLoadedEvent(); }));
  u.push_back(Listen(ads->OnAdFailedEvent, [this](const std::string& unit, const std::string& error) {
    OnPendraAdsAdFailedEvent(unit, error);
  }));
  u.push_back(Listen(ads->OnAdClickedEvent, [this] { OnPendraAdsAdClickedEvent(); }));
  u.push_back(Listen(ads->OnAdExpandedEvent, [this](const std::string& unit) { OnPendraAdsAdExpandedEvent(unit); }));
  u.push_back(Listen(ads->OnAdCollapsedEvent, [this](const std::string& unit) { OnPendraAdsAdCollapsedEvent(unit); }));
  u.push_back(Listen(ads->OnInterstitialLoadedEvent,
                     [this](const std::string& unit) { OnPendraAdsInterstitialLoadedEvent(unit); }));
  u.push_back(Listen(ads->OnInterstitialFailedEvent,
                     [this](const sdk::AdErrorInfo& error) { OnPendraAdsInterstitialFailedEvent(error); }));
  u.push_back(Listen(ads->OnInterstitialDismissedEvent, [this] { OnPendraAdsInterstitialDismissedEvent(); }));
  u.push_back(Listen(ads->OnInterstitialExpiredEvent,
                     [this](const std::string& unit) { OnPendraAdsInterstitialExpiredEvent(unit); }));
  u.push_back(Listen(ads->OnInterstitialShownEvent, [this] { OnPendraAdsInterstitialShownEvent(); }));
  u.push_back(Listen(ads->OnInterstitialClickedEvent, [this] { OnPendraAdsInterstitialClickedEvent(); }));
  u.push_back(Listen(ads->OnRewardedVideoLoadedEvent,
                     [this](const std::string& unit) { OnPendraAdsRewardedVideoLoadedEvent(unit); }));
  u.push_back(Listen(ads->OnRewardedVideoFailedEvent, [this](const std::string& unit, const std::string& error) {
    OnPendraAdsRewardedVideoFailedEvent(unit, error);
  }));
  u.push_back(Listen(ads->OnRewardedVideoExpiredEvent,
                     [this](const std::string& unit) { OnPendraAdsRewardedVideoExpiredEvent(unit); }));
  u.push_back(Listen(ads->OnRewardedVideoShownEvent, [this] { OnPendraAdsRewardedVideoShownEvent(); }));
  u.push_back(Listen(ads->OnRewardedVideoClickedEvent, [this] { OnPendraAdsRewardedVideoClickedEvent(); }));
  u.push_back(Listen(ads->OnRewardedVideoFailedToPlayEvent, [this] { OnPendraAdsRewardedVideoFailedToPlayEvent(); }));
  u.push_back(Listen(ads->OnRewardedVideoReceivedRewardEvent, [this](const sdk::RewardPlacement& placement) {
    OnPendraAdsRewardedVideoReceivedRewardEvent(placement);
  }));
  u.push_back(Listen(ads->OnRewardedVideoClosedEvent, [this] { OnPendraAdsRewardedVideoClosedEvent(); }));
  u.push_back(Listen(ads->OnRewardedVideoLeavingApplicationEvent,
                     [this](const std::string& unit) { OnPendraAdsRewardedVideoLeavingApplicationEvent(unit); }));
  // The hub's opened and closed events drive the time scale; the package's own shown, dismissed
  // and closed events above do not touch it.
  sdk::AdNetworkHub& hub = ads->hub();
  u.push_back(Listen(hub.OnInterstitialAdOpenedEvent, [this] { OnInterstitialAdOpenedEvent(); }));
  u.push_back(Listen(hub.OnInterstitialAdClosedEvent, [this] { OnInterstitialAdClosedEvent(); }));
  u.push_back(Listen(hub.OnRewardedVideoAdOpenedEvent, [this] { OnRewardedVideoAdOpenedEvent(); }));
  u.push_back(Listen(hub.OnRewardedVideoAdClosedEvent, [this] { OnRewardedVideoAdClosedEvent(); }));
  if (!IsAdsDisabled) {
    // The banner is the one ad already on screen when ads get disabled later, so it needs a
    // listener to take it down; PlayInterAd tests IsAdsDisabled at each call instead.
    _stopBannerOnDisabled = OnAdsDisabled.Subscribe([this] { StopBannerAd(); });
    PlayBannerAd();
  }
  // Set even when ads are disabled, since PlayInterAd checks that on its own. Until this line
  // runs, PlayInterAd returns without showing anything.
  IsInterAdReady = true;
}

void AdsManager::PlayInterAd() {
  sdk::PendraAds* ads = Package();
  // Returns silently and leaves the timer as it was. The timer thresholds are not consulted here:
  // a caller that should respect them asks CanTriggerInterAd first, as AdTriggerPoint does. The
  // null test must stand before IsInterstitialReady.
  if (IsAdsDisabled || !IsInterAdReady || ads == nullptr || !ads->IsInterstitialReady()) return;
  ads->ShowInterstitial();
  ResetInterAdTimer("");
}

void AdsManager::PlayRewardedAd(IAdReward& adReward) {
  // Stored before the ad is shown, so that the result callback finds it. A later request replaces
  // an earlier one, and the reward stays stored after its result, until it is replaced or
  // forgotten.
  _currentAdReward = &adReward;
  // The cast gives null for a reward that is not an engine object; CurrentAdReward tells the two
  // cases apart by the key.
  _currentAdRewardObject = engine::Ref<engine::Object>(dynamic_cast<engine::Object*>(&adReward));
  sdk::PendraAds* ads = Package();
  if (ads != nullptr && ads->IsRewardedAvailable()) {
    ads->ShowRewarded();
  } else {
    // No reward method is called in this case: the caller hears nothing back.
    engine::Log::Info("AdsManager: no rewarded ad to show for " + adReward.GetRewardName());
  }
}

void AdsManager::ForgetAdReward(const IAdReward& adReward) {
  // Ignores a reward that is no longer the current one, so an old requester going away cannot drop
  // a newer request.
  if (_currentAdReward != &adReward) return;
  _currentAdReward = nullptr;
  _currentAdRewardObject = {};
}

void AdsManager::PlayBannerAd() {
  if (sdk::PendraAds* ads = Package()) ads->LoadBanner();
}
void AdsManager::StopBannerAd() {
  if (sdk::PendraAds* ads = Package()) ads->DestroyBanner();
}
void AdsManager::HideBanner() {
  if (sdk::PendraAds* ads = Package()) ads->HideBanner();
}
void AdsManager::ShowBanner() {
  if (sdk::PendraAds* ads = Package()) ads->ShowBanner();
}

void AdsManager::RewardedAdResultCallback(int32_t result) {
  // May be null if the requester was destroyed while the ad played; the result is then dropped
  // without a call.
  IAdReward* reward = CurrentAdReward();
  switch (result) {
    case 2:
      // Result 2 grants the reward. It also restarts the interstitial timer, even without a reward
      // to call, so that an interstitial does not follow closely on a watched video. Results 0 and
      // 1 leave the timer running.
      if (reward != nullptr) reward->OnReward();
      ResetInterAdTimer("Rewarded finished callback");
      break;
    case 0:
      if (reward != nullptr) reward->OnRewardFailed();
      break;
    case 1:
      if (reward != nullptr) reward->OnRewardSkipped();
      break;
    default:
      break;
  }
}

void AdsManager::ResetInterAdTimer(const std::string& calledFrom) {
  // Reported before the timer is cleared, or the report would always say 0. The time is rounded to
  // whole seconds, halves going to the even number in the default rounding mode: 42.5 gives 42 and
  // 43.5 gives 44.
  Debug(Keys::InterTimerDebug, KelvorParams::New()
                                   .Set("time_before_reset", static_cast<int32_t>(std::nearbyint(_interAdCurrentTimer)))
                                   .Set("called_from", calledFrom));
  _interAdCurrentTimer = 0.0f;
}

void AdsManager::FullScreenOpened() {
  // Remembered rather than assumed to be 1: a game running at 0.5 when the ad opens goes back to
  // 0.5 when it closes.
  _cachedTimeScale = engine::Time::timeScale();
  engine::Time::SetTimeScale(0.0f);
  GameLauncher::SetGameStatus(true);
  engine::Log::Info("AdsManager: a full-screen ad opened; the game stops (time scale 0)");
}

void AdsManager::FullScreenClosed() {
  engine::Time::SetTimeScale(_cachedTimeScale);
  GameLauncher::SetGameStatus(false);
  char scale[32];
  // Formatted with %g to keep the log short: 1 is printed as "1", not "1.000000".
  std::snprintf(scale, sizeof scale, "%g", static_cast<double>(_cachedTimeScale));
  engine::Log::Info(std::string("AdsManager: the full-screen ad closed; time scale back to ") + scale);
}

void AdsManager::OnInterstitialAdOpenedEvent() {
  // The game is stopped first, so listeners to the opened action already see time scale 0.
  FullScreenOpened();
  InterOpenedAction.Raise();
}
void AdsManager::OnInterstitialAdClosedEvent() {
  // The time scale is restored before the listeners run, so one that sets its own scale is not
  // overwritten.
  FullScreenClosed();
  InterClosedAction.Raise();
}
void AdsManager::OnRewardedVideoAdOpenedEvent() {
  FullScreenOpened();
  RewardedOpenedAction.Raise();
}
void AdsManager::OnRewardedVideoAdClosedEvent() {
  FullScreenClosed();
  RewardedClosedAction.Raise();
}

// From here on the handlers pass package events on as debug reports under a banner, interstitial
// or rewarded key. The shown interstitial is the exception that also changes state.
void AdsManager::OnPendraAdsAdLoadedEvent() { Debug(Keys::BannerAdStatus, Desc("Banner ad loaded.")); }
void AdsManager::OnPendraAdsAdFailedEvent(const std::string& adUnit, const std::string& errorMessage) {
  Debug(Keys::BannerAdStatus, Desc("Banner ad failed.").Set("ad_unit", adUnit).Set("error_message", errorMessage));
}
void AdsManager::OnPendraAdsAdClickedEvent() { Debug(Keys::BannerAdStatus, Desc("Banner ad clicked.")); }
void AdsManager::OnPendraAdsAdExpandedEvent(const std::string& adUnit) {
  Debug(Keys::BannerAdStatus, Desc("Banner ad expanded..").Set("ad_unit", adUnit));
}
void AdsManager::OnPendraAdsAdCollapsedEvent(const std::string& adUnit) {
  Debug(Keys::BannerAdStatus, Desc("Banner ad collapsed.").Set("ad_unit", adUnit));
}
void AdsManager::OnPendraAdsInterstitialLoadedEvent(const std::string& adUnit) {
  Debug(Keys::InterAdStatus, Desc("Inter ad loaded.").Set("ad_unit", adUnit));
}
void AdsManager::OnPendraAdsInterstitialFailedEvent(const sdk::AdErrorInfo& error) {
  Debug(Keys::InterAdStatus, Desc("Inter ad failed.").Set("error_code", error.code));
}
// Does not resume the game; that happens in OnInterstitialAdClosedEvent.
void AdsManager::OnPendraAdsInterstitialDismissedEvent() { Debug(Keys::InterAdStatus, Desc("Inter ad dismissed.")); }
void AdsManager::OnPendraAdsInterstitialExpiredEvent(const std::string& adUnit) {
  Debug(Keys::InterAdStatus, Desc("Inter ad expired.").Set("ad_unit", adUnit));
}
void AdsManager::OnPendraAdsInterstitialShownEvent() {
  Debug(Keys::InterAdStatus, Desc("Inter ad shown."));
  // PlayInterAd has already reset the timer when it asked for the ad; this second reset counts the
  // interval from the moment the ad appears.
  ResetInterAdTimer("Inter shown");
  // The impression goes out as a regular event, not through Debug, and carries no parameters.
  PublisherEvents::KelvorEvent(Keys::InterAdImpression, std::nullopt, false);
}
void AdsManager::OnPendraAdsInterstitialClickedEvent() { Debug(Keys::InterAdStatus, Desc("Inter ad clicked.")); }
void AdsManager::OnPendraAdsRewardedVideoLoadedEvent(const std::string& adUnit) {
  Debug(Keys::RewardedAdStatus, Desc("Rewarded loaded.").Set("ad_unit", adUnit));
}
void AdsManager::OnPendraAdsRewardedVideoFailedEvent(const std::string& adUnit, const std::string& errorMessage) {
  Debug(Keys::RewardedAdStatus, Desc("Rewarded failed.").Set("ad_unit", adUnit).Set("error_message", errorMessage));
}
void AdsManager::OnPendraAdsRewardedVideoExpiredEvent(const std::string& adUnit) {
  Debug(Keys::RewardedAdStatus, Desc("Rewarded expired.").Set("ad_unit", adUnit));
}
void AdsManager::OnPendraAdsRewardedVideoShownEvent() { Debug(Keys::RewardedAdStatus, Desc("Rewarded shown.")); }
void AdsManager::OnPendraAdsRewardedVideoClickedEvent() { Debug(Keys::RewardedAdStatus, Desc("Rewarded clicked.")); }
// Reports and nothing more: OnRewardFailed is called from the result callback, on result 0.
void AdsManager::OnPendraAdsRewardedVideoFailedToPlayEvent() {
  Debug(Keys::RewardedAdStatus, Desc("Rewarded failed to play."));
}
// Does not grant the reward, which is done in RewardedAdResultCallback; granting here as well
// would pay it twice. The placement's name and amount are used for the report alone.
void AdsManager::OnPendraAdsRewardedVideoReceivedRewardEvent(const sdk::RewardPlacement& placement) {
  Debug(Keys::RewardedAdStatus,
        Desc("Rewarded received.").Set("label", placement.name).Set("amount", placement.amount));
}
// Separate from OnRewardedVideoAdClosedEvent, the hub's handler, which restores the time scale.
void AdsManager::OnPendraAdsRewardedVideoClosedEvent() { Debug(Keys::RewardedAdStatus, Desc("Rewarded closed.")); }
void AdsManager::OnPendraAdsRewardedVideoLeavingApplicationEvent(const std::string& adUnit) {
  Debug(Keys::RewardedAdStatus, Desc("Rewarded leaving application.").Set("ad_unit", adUnit));
}

}  // namespace Game::GenericSystems::MonetizationSystems
