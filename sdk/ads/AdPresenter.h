#pragma once
// What the simulated ad network asks of whoever draws its full-screen ads. The game draws them
// as a panel of its own; the presenter tells the network when the player closes or taps it
// (PendraAds::CloseAd, PendraAds::ClickAd).
#include <cstdint>
#include <string>

namespace sdk {

enum class AdFormat : uint8_t { Interstitial, Rewarded };

struct AdViewRequest {
  AdFormat format = AdFormat::Interstitial;
  std::string adUnit;
  // How long the ad runs; closing it before then skips it.
  float seconds = 0.0f;
  // The network ends the ad itself after `seconds` (no one can close it: a headless run) and
  // calls DismissAd then.
  bool closesByItself = false;
};

// How the player left a full-screen ad.
enum class AdViewEnd : uint8_t { Watched, ClosedEarly };

class AdPresenter {
 public:
  virtual ~AdPresenter() = default;
  // Show the ad; one at a time.
  virtual void PresentAd(const AdViewRequest& request) = 0;
  // The network ended the shown ad by itself: take it off the screen.
  virtual void DismissAd() = 0;
};

}  // namespace sdk
