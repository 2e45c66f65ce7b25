#pragma once
// The phone store's in-app review service. Both steps are asynchronous: their callbacks run on
// the main thread at a later frame, never inside the call that started them. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace sdk {

enum class ReviewError { None, StoreUnavailable, InvalidRequest, Internal };

// "none", "store unavailable", "invalid request", "internal error".
std::string_view ReviewErrorName(ReviewError error);

// Handed out by a successful request; good for one launch.
struct ReviewInfo {
  uint64_t id = 0;
};

struct ReviewRequestResult {
  ReviewError error = ReviewError::None;
  std::optional<ReviewInfo> info;  // set exactly when error is None
  bool ok() const { return info.has_value(); }
};

using ReviewRequestCallback = std::function<void(const ReviewRequestResult&)>;
using ReviewLaunchCallback = std::function<void(ReviewError)>;

class StoreReview {
 public:
  virtual ~StoreReview() = default;

  // Asks the store whether a review flow may be shown; `done` gets an error or the information
  // to launch it with.
  virtual void RequestReviewFlow(ReviewRequestCallback done) = 0;
  // Shows the review flow for `info` (from a successful request, used once); `done` runs after
  // the flow has ended. Like the real store it does not say whether the player rated.
  virtual void LaunchReviewFlow(const ReviewInfo& info, ReviewLaunchCallback done) = 0;
};

}  // namespace sdk
