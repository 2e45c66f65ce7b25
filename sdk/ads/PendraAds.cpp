/*
 * Simulates an ad network as a queue of timers that only Tick runs. Calls from the game change a
 * slot's state at once or queue a timer, and the notifications are raised from a later Tick. A
 * slot goes from Idle through Loading to Loaded, and the two full-screen slots go on to Showing
 * and back to Loading. A course number per slot tells a timer that its slot has moved on, and one
 * shared marker keeps a second full-screen ad from opening. Nothing loads or shows until the delay
 * started by Init has passed.
 */
#include "sdk/ads/PendraAds.h"

#include <algorithm>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"

namespace sdk {
namespace {

// Idle also covers the wait before a retry, so LoadBanner can cut that wait short.
enum class SlotState : uint8_t { Idle, Loading, Loaded, Showing };

struct Slot {
  SlotState state = SlotState::Idle;
  // Bumped whenever the slot changes course, so that timers set for an earlier course do nothing.
  uint64_t course = 0;
};

bool IsAppKey(std::string_view key) {
  return key.size() == 9 &&
         std::all_of(key.begin(), key.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace

struct PendraAds::Impl {
  struct Timer {
    double at;
    uint64_t order;
    std::function<void()> run;
  };

  PendraAds& ads;
  double now = 0.0;
  // Breaks ties between timers due at the same moment, so they run in the order they were set.
  uint64_t nextOrder = 0;
  std::vector<Timer> timers;
  std::vector<Timer> spareDue;  // Tick's list of due timers, kept for its capacity
  std::mt19937 random;
  std::set<std::string> logged;
  Slot banner, interstitial, rewarded;
  bool bannerHidden = false;
  // Set as soon as Show accepts an ad, before the opened notification, and cleared by End.
  std::optional<AdFormat> showing;

  explicit Impl(PendraAds& owner) : ads(owner), random(owner._settings.seed) {}

  void After(double seconds, std::function<void()> run) { timers.push_back({now + seconds, nextOrder++, std::move(run)}); }

  // Only the kind decides whether a message is logged; later messages of the same kind are dropped
  // even if their text differs.
  void LogOnce(const std::string& kind, const std::string& message) {
    if (logged.insert(kind).second) engine::Log::Warning("Pendra Ads: " + message);
  }

  // The draw lies from 0 up to but not including 1, so rate 0 never fills and rate 0.25 fills
  // about one request in four.
  bool Filled(float rate) { return std::uniform_real_distribution<float>(0.0f, 1.0f)(random) < rate; }

  // Tells the slots apart by address, so it must be given the member itself; a copy would get the
  // rewarded rate.
  float RateOf(const Slot& slot) const {
    const AdsSettings& s = ads._settings;
    return &slot == &banner ? s.bannerFillRate : &slot == &interstitial ? s.interstitialFillRate : s.rewardedFillRate;
  }

  void Load(Slot& slot) {
    slot.state = SlotState::Loading;
    // Taking a new number cancels earlier timers of this slot. If a retry holds course 3 and a
    // load starts, the course becomes 4 and the retry does nothing when it comes due.
    const uint64_t course = ++slot.course;
    After(ads._settings.loadSeconds, [this, &slot, course] {
      if (slot.course != course) return;
      if (Filled(RateOf(slot))) {
        Loaded(slot);
      } else {
        NotFilled(slot);
      }
    });
  }

  void Loaded(Slot& slot) {
    slot.state = SlotState::Loaded;
    // Taken before the notification is raised: a handler that shows the ad at once bumps the
    // course again, which makes the expiry timer below stale.
    const uint64_t course = ++slot.course;
    const AdsSettings& s = ads._settings;
    if (&slot == &banner) {
      // The banner returns here and so gets no expiry timer.
      ads.OnAdLoadedEvent.Raise();
      return;
    }
    if (&slot == &interstitial) {
      ads.OnInterstitialLoadedEvent.Raise(s.interstitialAdUnit);
    } else {
      ads.OnRewardedVideoLoadedEvent.Raise(s.rewardedAdUnit);
    }
    After(s.expireSeconds, [this, &slot, course] {
      if (slot.course != course || slot.state != SlotState::Loaded) return;
      if (&slot == &interstitial) {
        ads.OnInterstitialExpiredEvent.Raise(ads._settings.interstitialAdUnit);
      } else {
        ads.OnRewardedVideoExpiredEvent.Raise(ads._settings.rewardedAdUnit);
      }
      Load(slot);
    });
  }

  void NotFilled(Slot& slot) {
    const AdsSettings& s = ads._settings;
    slot.state = SlotState::Idle;
    const std::string error = "No fill";
    if (&slot == &banner) {
      LogOnce("banner-fill", "no banner to show (" + s.bannerAdUnit + ": no fill); retrying");
      ads.OnAdFailedEvent.Raise(s.bannerAdUnit, error);
    } else if (&slot == &interstitial) {
      LogOnce("inter-fill", "no interstitial to show (" + s.interstitialAdUnit + ": no fill); retrying");
      ads.OnInterstitialFailedEvent.Raise(AdErrorInfo{kNoFill, error});
    } else {
      LogOnce("rewarded-fill", "no rewarded ad to show (" + s.rewardedAdUnit + ": no fill); retrying");
      ads.OnRewardedVideoFailedEvent.Raise(s.rewardedAdUnit, error);
    }
    // Read after the notification, so the state test below is what stops the retry if a handler
    // has already started another load.
    const uint64_t course = slot.course;
    After(s.retrySeconds, [this, &slot, course] {
      if (slot.course == course && slot.state == SlotState::Idle) Load(slot);
    });
  }

  void Show(AdFormat format) {
    Slot& slot = format == AdFormat::Rewarded ? rewarded : interstitial;
    const AdsSettings& s = ads._settings;
    // An ad counts as open from the moment Show accepts it, so a second Show in the same tick is
    // refused.
    const bool ready = ads._initialized && slot.state == SlotState::Loaded && !showing;
    if (!ready || s.showFails) {
      if (!ready) {
        LogOnce(format == AdFormat::Rewarded ? "rewarded-none" : "inter-none",
                "an ad was shown while none was loaded (or another one is open)");
      } else {
        LogOnce(format == AdFormat::Rewarded ? "rewarded-show" : "inter-show", "an ad failed to play");
        // The loaded ad is used up by the failed show, so a new one is requested. When none was
        // ready the slot is left alone, as its own load or retry may be under way.
        Load(slot);
      }
      After(0.0, [this, format] {
        if (format == AdFormat::Rewarded) {
          ads.OnRewardedVideoFailedToPlayEvent.Raise();
          Result(RewardedAdResult::Failed);
        } else {
          ads.OnInterstitialFailedEvent.Raise(AdErrorInfo{kShowFailed, "Show failed"});
        }
      });
      return;
    }
    slot.state = SlotState::Showing;
    ++slot.course;
    showing = format;
    AdViewRequest request;
    request.format = format;
    request.adUnit = format == AdFormat::Rewarded ? s.rewardedAdUnit : s.interstitialAdUnit;
    request.seconds = format == AdFormat::Rewarded ? s.rewardedSeconds : s.interstitialSeconds;
    // Without a presenter nobody could report a close, so the ad has to end on its own timer.
    request.closesByItself = ads._closesByItself || ads._presenter == nullptr;
    After(0.0, [this, request] {
      if (request.format == AdFormat::Rewarded) {
        ads._hub.OnRewardedVideoAdOpenedEvent.Raise();
        ads.OnRewardedVideoShownEvent.Raise();
      } else {
        ads._hub.OnInterstitialAdOpenedEvent.Raise();
        ads.OnInterstitialShownEvent.Raise();
      }
      if (ads._presenter != nullptr) ads._presenter->PresentAd(request);
      if (!request.closesByItself) return;
      // Counted from the tick that opened the ad: with 5 seconds and an opening at 10.0, the end
      // is due at 15.0.
      After(request.seconds, [this] {
        if (!showing) return;
        if (ads._presenter != nullptr) ads._presenter->DismissAd();
        End(ads._settings.autoResult == AdAutoResult::Finished ? AdViewEnd::Watched : AdViewEnd::ClosedEarly);
      });
    });
  }

  void End(AdViewEnd end) {
    if (!showing) return;
    const AdFormat format = *showing;
    // Cleared before the handlers run, so that one of them can show an ad of the other format. The
    // slot itself stays Showing until Load at the end.
    showing.reset();
    if (format == AdFormat::Rewarded) {
      if (end == AdViewEnd::Watched) {
        ads.OnRewardedVideoReceivedRewardEvent.Raise(
            RewardPlacement{ads._settings.rewardPlacementName, ads._settings.rewardAmount});
      }
      ads.OnRewardedVideoClosedEvent.Raise();
      // The game gets its time back before it hears the result, which may start the next thing.
      ads._hub.OnRewardedVideoAdClosedEvent.Raise();
      Result(end == AdViewEnd::Watched ? RewardedAdResult::Finished : RewardedAdResult::Skipped);
      Load(rewarded);
    } else {
      ads.OnInterstitialDismissedEvent.Raise();
      ads._hub.OnInterstitialAdClosedEvent.Raise();
      Load(interstitial);
    }
  }

  void Result(RewardedAdResult result) {
    if (ads._resultCallback) ads._resultCallback(static_cast<int32_t>(result));
  }
};

// Impl is built in the body because its constructor reads the seed from _settings, which is
// declared after _impl and so is not yet constructed when _impl is initialised.
PendraAds::PendraAds(AdsSettings settings) : _settings(std::move(settings)) { _impl = std::make_unique<Impl>(*this); }
PendraAds::~PendraAds() = default;

void PendraAds::Init(std::string_view appKey) {
  if (_initStarted) return;
  if (!IsAppKey(appKey)) {
    throw std::invalid_argument("Pendra Ads: the application key must be nine lower-case hexadecimal characters");
  }
  if (_settings.initFails) throw std::runtime_error("Pendra Ads: initialisation failed");
  // Set only after both checks, so an Init that threw can be called again.
  _initStarted = true;
  _impl->After(_settings.initDelaySeconds, [this] {
    // Set before the notification, so a handler may already call LoadBanner.
    _initialized = true;
    engine::Log::Info("Pendra Ads: initialised");
    OnSdkInitializedEvent.Raise();
    _impl->Load(_impl->interstitial);
    _impl->Load(_impl->rewarded);
  });
}

void PendraAds::LoadBanner() {
  if (!_initialized) {
    _impl->LogOnce("banner-early", "the banner was asked for before initialisation");
    return;
  }
  if (_impl->banner.state == SlotState::Idle) _impl->Load(_impl->banner);
}

void PendraAds::ShowBanner() { _impl->bannerHidden = false; }
void PendraAds::HideBanner() { _impl->bannerHidden = true; }

void PendraAds::DestroyBanner() {
  _impl->banner.state = SlotState::Idle;
  // Makes a pending load or retry stale; without it the banner could come back after being
  // destroyed.
  ++_impl->banner.course;
}

bool PendraAds::IsBannerShown() const { return _impl->banner.state == SlotState::Loaded && !_impl->bannerHidden; }

bool PendraAds::IsInterstitialReady() const {
  return _initialized && _impl->interstitial.state == SlotState::Loaded && !_impl->showing;
}

void PendraAds::ShowInterstitial() { _impl->Show(AdFormat::Interstitial); }

bool PendraAds::IsRewardedAvailable() const {
  return _initialized && _impl->rewarded.state == SlotState::Loaded && !_impl->showing;
}

void PendraAds::ShowRewarded() { _impl->Show(AdFormat::Rewarded); }

bool PendraAds::IsShowing() const { return _impl->showing.has_value(); }

void PendraAds::CloseAd(AdViewEnd end) {
  if (!_impl->showing) return;
  _impl->After(0.0, [this, end] { _impl->End(end); });
}

void PendraAds::ClickAd() {
  if (!_impl->showing) return;
  // Read now, because the ad may be closed by the time the timer runs.
  const AdFormat format = *_impl->showing;
  _impl->After(0.0, [this, format] {
    if (format == AdFormat::Rewarded) {
      OnRewardedVideoClickedEvent.Raise();
    } else {
      OnInterstitialClickedEvent.Raise();
    }
  });
}

void PendraAds::ClickBanner() {
  if (!IsBannerShown()) return;
  _impl->After(0.0, [this] { OnAdClickedEvent.Raise(); });
}

void PendraAds::Tick(float unscaledDeltaSeconds) {
  Impl& impl = *_impl;
  // A negative delta counts as zero, so the clock never runs backwards.
  impl.now += std::max(0.0f, unscaledDeltaSeconds);
  // Only what was due when this tick began: a timer set by one of these runs at a later tick.
  // The due list is a spare kept between ticks, and the rest close up in place: a tick with
  // nothing due, nearly every frame, allocates nothing.
  std::vector<Impl::Timer> due = std::move(impl.spareDue);
  due.clear();
  auto kept = impl.timers.begin();
  for (auto t = impl.timers.begin(); t != impl.timers.end(); ++t) {
    if (t->at <= impl.now) {
      due.push_back(std::move(*t));
    } else {
      // Skips moving a timer onto itself, which is the case until the first due timer leaves a
      // gap.
      if (kept != t) *kept = std::move(*t);
      ++kept;
    }
  }
  impl.timers.erase(kept, impl.timers.end());
  std::sort(due.begin(), due.end(), [](const Impl::Timer& a, const Impl::Timer& b) {
    return a.at != b.at ? a.at < b.at : a.order < b.order;
  });
  // Runs on the separate list because these callbacks add to impl.timers, which could reallocate
  // it during the loop.
  for (Impl::Timer& t : due) t.run();
  due.clear();
  impl.spareDue = std::move(due);
}

}  // namespace sdk
