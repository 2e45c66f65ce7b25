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
  co_await engine::WaitUntil([requested] { return requested->has_value(); });
  if (!(*requested)->ok()) co_return;

  _reviewInfo = (*requested)->info;
  auto launched = std::make_shared<bool>(false);
  _reviewManager->LaunchReviewFlow(*_reviewInfo, [launched](sdk::ReviewError) { *launched = true; });
  co_await engine::WaitUntil([launched] { return *launched; });
  _reviewInfo.reset();
}

}  // namespace Game::GenericSystems::MonetizationSystems
