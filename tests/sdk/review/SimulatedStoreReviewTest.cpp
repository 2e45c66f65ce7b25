/*
 * Checks the simulated store review flow: a request yields review information, and a launch spends
 * that information to show the dialog. The tests start a step, run frames and look at what the
 * callbacks stored, because results arrive at a frame and not inside the call. Without a presenter
 * a launch finishes by itself at the next frame; with one, the flow stays open until the
 * presenter's finished function is called. Launches refused for a set failure or for spent
 * information are not counted.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "sdk/Sdk.h"

using sdk::ReviewError;
using sdk::ReviewFailure;
using sdk::ReviewRequestResult;
using sdk::SimulatedStoreReview;

namespace {

// An engine with the Sdk in it, so that callbacks arrive as they do in the game: at frame start.
struct ReviewContext {
  // Must stay declared before review, whose initializer uses it: members are built in declaration
  // order.
  engine::Engine engine;
  SimulatedStoreReview& review = engine.EmplaceService<sdk::Sdk>().storeReview();
  void Frame() { engine.Tick(0.02f); }
};

}  // namespace

TEST(SimulatedStoreReview, HeadlessFlowSucceedsOneFrameAfterEachStep) {
  ReviewContext ctx;
  std::optional<ReviewRequestResult> requested;
  std::optional<ReviewError> launched;

  ctx.review.RequestReviewFlow([&](const ReviewRequestResult& r) { requested = r; });
  EXPECT_FALSE(requested) << "never inside the call";
  ctx.Frame();
  ASSERT_TRUE(requested);
  ASSERT_TRUE(requested->ok());
  EXPECT_EQ(requested->error, ReviewError::None);

  ctx.review.LaunchReviewFlow(*requested->info, [&](ReviewError e) { launched = e; });
  EXPECT_FALSE(launched);
  ctx.Frame();
  EXPECT_EQ(launched, ReviewError::None);
  EXPECT_EQ(ctx.review.requestCount(), 1);
  EXPECT_EQ(ctx.review.launchCount(), 1);
}

// A launch made while callbacks are being delivered must not join the same delivery: the first
// frame leaves steps as {requested}, and the second adds launched.
TEST(SimulatedStoreReview, AStepStartedFromACallbackFinishesAtTheNextFrame) {
  ReviewContext ctx;
  std::vector<std::string> steps;
  ctx.review.RequestReviewFlow([&](const ReviewRequestResult& r) {
    steps.push_back("requested");
    ctx.review.LaunchReviewFlow(*r.info, [&](ReviewError) { steps.push_back("launched"); });
  });
  ctx.Frame();
  EXPECT_EQ(steps, std::vector<std::string>{"requested"});
  ctx.Frame();
  EXPECT_EQ(steps, (std::vector<std::string>{"requested", "launched"}));
}

TEST(SimulatedStoreReview, TheWindowFlowEndsWhenThePresenterSaysSo) {
  ReviewContext ctx;
  std::vector<std::function<void()>> dialogs;
  // The presenter runs inside LaunchReviewFlow, so the dialog is in the list before another frame
  // passes. Keeping its finished function lets the test choose when it closes.
  ctx.review.SetPresenter([&](std::function<void()> finished) { dialogs.push_back(std::move(finished)); });

  std::optional<ReviewRequestResult> requested;
  int launchedCalls = 0;
  ctx.review.RequestReviewFlow([&](const ReviewRequestResult& r) { requested = r; });
  ctx.Frame();
  ctx.review.LaunchReviewFlow(*requested->info, [&](ReviewError e) {
    EXPECT_EQ(e, ReviewError::None);
    ++launchedCalls;
  });
  ASSERT_EQ(dialogs.size(), 1u);
  for (int i = 0; i < 5; ++i) ctx.Frame();
  EXPECT_EQ(launchedCalls, 0) << "the dialog is still open";

  dialogs[0]();
  dialogs[0]();  // a second close of the same dialog is ignored
  // Closing the dialog does not call back on the spot; the result waits for a frame.
  EXPECT_EQ(launchedCalls, 0);
  ctx.Frame();
  // One extra frame, so that a second result from the repeated close would show up as a count of
  // 2.
  ctx.Frame();
  EXPECT_EQ(launchedCalls, 1);
}

TEST(SimulatedStoreReview, ADialogClosedAfterTheServiceIsGoneDoesNothing) {
  // Declared outside the inner scope, because finished is called after the engine and the service
  // are destroyed.
  std::function<void()> finished;
  int launchedCalls = 0;
  {
    ReviewContext ctx;
    ctx.review.SetPresenter([&](std::function<void()> f) { finished = std::move(f); });
    ctx.review.RequestReviewFlow([&](const ReviewRequestResult& r) {
      ctx.review.LaunchReviewFlow(*r.info, [&](ReviewError) { ++launchedCalls; });
    });
    // One frame is enough: it delivers the request, whose callback launches and so hands finished
    // to the presenter.
    ctx.Frame();
  }
  ASSERT_TRUE(finished);
  finished();
  EXPECT_EQ(launchedCalls, 0);
}

TEST(SimulatedStoreReview, FailuresEndTheFlowWithTheirError) {
  struct Case {
    ReviewFailure step;
    ReviewError error;
    ReviewError requestError;
    ReviewError launchError;
    int launches;
  };
  // A Request failure set with error None is still reported, as Internal. With step None the error
  // is ignored, so the last row's Internal leads to a normal launch.
  const std::vector<Case> cases = {
      {ReviewFailure::Request, ReviewError::StoreUnavailable, ReviewError::StoreUnavailable, ReviewError::None, 0},
      {ReviewFailure::Request, ReviewError::None, ReviewError::Internal, ReviewError::None, 0},
      {ReviewFailure::Launch, ReviewError::Internal, ReviewError::None, ReviewError::Internal, 0},
      {ReviewFailure::None, ReviewError::Internal, ReviewError::None, ReviewError::None, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.step));
    ReviewContext ctx;
    int presented = 0;
    ctx.review.SetPresenter([&](std::function<void()> finished) {
      ++presented;
      // Closing at once, inside the presenter, lets the launch result arrive in the single frame
      // run below.
      finished();
    });
    ctx.review.SetFailure(c.step, c.error);
    std::optional<ReviewRequestResult> requested;
    std::optional<ReviewError> launched;
    ctx.review.RequestReviewFlow([&](const ReviewRequestResult& r) { requested = r; });
    ctx.Frame();
    ASSERT_TRUE(requested);
    EXPECT_EQ(requested->error, c.requestError);
    EXPECT_EQ(requested->ok(), c.requestError == ReviewError::None);
    // Only a successful request goes on to a launch, so launchError is not compared in the two
    // Request rows.
    if (requested->ok()) {
      ctx.review.LaunchReviewFlow(*requested->info, [&](ReviewError e) { launched = e; });
      ctx.Frame();
      EXPECT_EQ(launched, c.launchError);
    }
    // The Launch row expects 0 here: its error arrives without the dialog being shown.
    EXPECT_EQ(presented, c.launches);
    EXPECT_EQ(ctx.review.launchCount(), c.launches);
  }
}

TEST(SimulatedStoreReview, ReviewInformationIsGoodForOneLaunch) {
  ReviewContext ctx;
  std::optional<ReviewRequestResult> requested;
  std::vector<ReviewError> launches;
  ctx.review.RequestReviewFlow([&](const ReviewRequestResult& r) { requested = r; });
  ctx.Frame();
  // The first launch spends the information. Using it again, or passing information that no
  // request issued, gives InvalidRequest; the three results arrive in one frame, in call order.
  ctx.review.LaunchReviewFlow(*requested->info, [&](ReviewError e) { launches.push_back(e); });
  ctx.review.LaunchReviewFlow(*requested->info, [&](ReviewError e) { launches.push_back(e); });
  ctx.review.LaunchReviewFlow(sdk::ReviewInfo{}, [&](ReviewError e) { launches.push_back(e); });
  ctx.Frame();
  EXPECT_EQ(launches, (std::vector<ReviewError>{ReviewError::None, ReviewError::InvalidRequest,
                                                ReviewError::InvalidRequest}));
  EXPECT_EQ(ctx.review.launchCount(), 1);
}
