#pragma once
// The notifications of the network beneath the mediation package: a full-screen ad opened or
// closed. Raised by PendraAds around every interstitial and rewarded ad it shows.
#include "engine/core/Event.h"

namespace sdk {

class AdNetworkHub {
 public:
  engine::Event<> OnInterstitialAdOpenedEvent;
  engine::Event<> OnInterstitialAdClosedEvent;
  engine::Event<> OnRewardedVideoAdOpenedEvent;
  engine::Event<> OnRewardedVideoAdClosedEvent;
};

}  // namespace sdk
