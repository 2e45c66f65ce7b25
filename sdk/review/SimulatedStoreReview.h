#pragma once
// Store review without a store. Requests succeed (unless a failure is set for tests); a launch
// hands the flow to the presenter, which in the window shows the rating dialog and calls
// `finished` when the player closes it. With no presenter (headless) the flow ends at once.
// Either way the callbacks run at the first frame start after the step finished.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "sdk/review/StoreReview.h"

namespace sdk {

// Shows the flow; calls `finished` once when it ends. `finished` may be kept and called at any
// later time, and does nothing if the review service is gone by then.
using ReviewPresenter = std::function<void(std::function<void()> finished)>;

// Which step fails, for tests of the game's failure path.
enum class ReviewFailure { None, Request, Launch };

class SimulatedStoreReview : public StoreReview {
 public:
  SimulatedStoreReview();
  ~SimulatedStoreReview() override;
  SimulatedStoreReview(const SimulatedStoreReview&) = delete;
  SimulatedStoreReview& operator=(const SimulatedStoreReview&) = delete;

  // An empty presenter ends every flow at once.
  void SetPresenter(ReviewPresenter presenter) { _presenter = std::move(presenter); }
  // Makes the given step end with `error` from now on (ReviewFailure::None restores success). A
  // failure needs a code, so ReviewError::None is taken as ReviewError::Internal.
  void SetFailure(ReviewFailure step, ReviewError error = ReviewError::Internal);

  void RequestReviewFlow(ReviewRequestCallback done) override;
  void LaunchReviewFlow(const ReviewInfo& info, ReviewLaunchCallback done) override;

  // Runs, in order, the callbacks of the steps that finished before this call. The Sdk calls it
  // at the start of every frame, so a step finished during a frame reports at the next one.
  void DeliverFinished();

  int requestCount() const { return _requests; }
  // Flows actually shown (launches that failed or had unusable information do not count).
  int launchCount() const { return _launches; }

 private:
  // Shared with the `finished` callbacks handed to the presenter, which may outlive this object.
  struct Queue {
    std::vector<std::function<void()>> pending;
  };

  std::shared_ptr<Queue> _queue;
  ReviewPresenter _presenter;
  ReviewFailure _failStep = ReviewFailure::None;
  ReviewError _failError = ReviewError::Internal;
  std::set<uint64_t> _issued;  // information handed out and not yet launched
  uint64_t _nextInfo = 1;
  int _requests = 0;
  int _launches = 0;
};

}  // namespace sdk
