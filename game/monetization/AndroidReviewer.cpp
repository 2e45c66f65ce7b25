#include "game/monetization/AndroidReviewer.h"

#include <memory>

#include "engine/core/Log.h"
#include "sdk/Sdk.h"

namespace Game::GenericSystems::MonetizationSystems {

void AndroidReviewer::StartReview() { StartCoroutine(Review()); }

engine::Routine AndroidReviewer::Review() {
  sdk::Sdk* vendor = sdk::Sdk::Current();
  if (vendor == nullptr) {
    engine::Log::Warning("AndroidReviewer: no store review service; the review is skipped", this);
    co_return;
  }
  _reviewManager = &vendor->storeReview();

  // Shared with the callbacks, which may run after this reviewer is gone.
  auto requested = std::make_shared<std::optional<sdk::ReviewRequestResult>>();
  _reviewManager->RequestReviewFlow([requested](const sdk::ReviewRequestResult& result) { *requested = result; });
  // Named, not a temporary of the co_await: GCC 12 destroys such temporaries twice, which here
  // would drop a reference the callback still needs.
  engine::WaitUntil requestEnded([requested] { return requested->has_value(); });
  co_await requestEnded;
  if (!(*requested)->ok()) co_return;

  _reviewInfo = (*requested)->info;
  auto launched = std::make_shared<bool>(false);
  _reviewManager->LaunchReviewFlow(*_reviewInfo, [launched](sdk::ReviewError) { *launched = true; });
  engine::WaitUntil launchEnded([launched] { return *launched; });
  co_await launchEnded;
  _reviewInfo.reset();
}

}  // namespace Game::GenericSystems::MonetizationSystems
