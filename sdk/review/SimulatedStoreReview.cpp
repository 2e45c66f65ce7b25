/*
 * Acts out a two-step review flow: a request hands out a numbered ReviewInfo and a launch spends
 * it. Both steps only queue their callback, and DeliverFinished runs the queue, so no callback
 * runs inside the call that caused it. The presenter's closure holds the queue weakly, so
 * finishing after this object is gone does nothing.
 */
#include "sdk/review/SimulatedStoreReview.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace sdk {

SimulatedStoreReview::SimulatedStoreReview() : _queue(std::make_shared<Queue>()) {}
SimulatedStoreReview::~SimulatedStoreReview() = default;

void SimulatedStoreReview::SetFailure(ReviewFailure step, ReviewError error) {
  _failStep = step;
  _failError = error == ReviewError::None ? ReviewError::Internal : error;
}

void SimulatedStoreReview::RequestReviewFlow(ReviewRequestCallback done) {
  ++_requests;
  ReviewRequestResult result;
  if (_failStep == ReviewFailure::Request) {
    result.error = _failError;
    engine::Log::Warning("Store review: request failed (" + std::string(ReviewErrorName(_failError)) + ")");
  } else {
    // Ids count up and are not reused, so a spent one cannot become valid again.
    result.info = ReviewInfo{_nextInfo++};
    _issued.insert(result.info->id);
  }
  _queue->pending.push_back([done = std::move(done), result] {
    if (done) done(result);
  });
}

void SimulatedStoreReview::LaunchReviewFlow(const ReviewInfo& info, ReviewLaunchCallback done) {
  // Moves `done` out, so it may run only once per launch; each use is followed by a return.
  auto finishWith = [this, &done](ReviewError error) {
    _queue->pending.push_back([done = std::move(done), error] {
      if (done) done(error);
    });
  };
  // erase both checks and spends the id. It comes before the failure test, so a launch set to fail
  // uses up its information too, and a retry needs a new request.
  if (_issued.erase(info.id) == 0) {
    engine::Log::Warning("Store review: launch with review information that was never handed out or was "
                         "already used");
    finishWith(ReviewError::InvalidRequest);
    return;
  }
  if (_failStep == ReviewFailure::Launch) {
    engine::Log::Warning("Store review: launch failed (" + std::string(ReviewErrorName(_failError)) + ")");
    finishWith(_failError);
    return;
  }
  ++_launches;
  engine::Log::Info("Store review: review flow shown");
  if (!_presenter) {
    finishWith(ReviewError::None);
    return;
  }
  // Shared because std::function may copy the closure: all copies see the same flag, and a second
  // `finished` call is ignored.
  auto once = std::make_shared<bool>(false);
  std::weak_ptr<Queue> queue = _queue;
  _presenter([queue, once, done = std::move(done)]() mutable {
    auto alive = queue.lock();
    if (!alive || *once) return;
    *once = true;
    alive->pending.push_back([done = std::move(done)] {
      if (done) done(ReviewError::None);
    });
  });
}

void SimulatedStoreReview::DeliverFinished() {
  // Taken out first: a step started by one of these callbacks finishes at the next call.
  std::vector<std::function<void()>> ready = std::exchange(_queue->pending, {});
  for (auto& call : ready) call();
}

}  // namespace sdk
