// Settings and control through handles: delay, loops, relative ends, callbacks, complete, kill,
// auto-kill and stale handles.
#include <stdexcept>
#include <string>
#include <vector>

#include "TweenTestUtil.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace engine::tween;
using tweentest::Near;

namespace {

class TweenHandles : public tweentest::TweenTest {};

TEST_F(TweenHandles, DelayWaitsThenStartsFromTheValueAtThatMoment) {
  // 0.375 s is three frames of 0.125 s, so the tween is still waiting after the first two.
  LocalMove(transform, {4, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.375f);
  Frames(2);
  EXPECT_EQ(transform.localPosition(), Vector3::zero());
  // Moved by someone else during the delay: the tween starts from here.
  transform.SetLocalPosition({2, 0, 0});
  Frames(5);  // the delay ends in the first of these, then half a second runs
  // Half way from 2 to 4. A start captured when the tween was created would have given 2 instead.
  EXPECT_TRUE(Near(transform.localPosition(), {3, 0, 0}));
}

TEST_F(TweenHandles, DelayLeftoverOfAFrameCountsTowardTheTween) {
  LocalMove(transform, {8, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.0625f);
  Frames(1);
  // Half of the 0.125 s frame goes to the delay and the other 0.0625 s to the tween: 8 * 0.0625 =
  // 0.5.
  EXPECT_TRUE(Near(transform.localPosition(), {0.5f, 0, 0}));
}

TEST(TweenLoops, RestartYoyoAndIncremental) {
  struct Case {
    LoopType type;
    // -1 repeats without end.
    int loops;
    // One loop lasts 1 s, which is eight frames.
    int frames;
    Vector3 expected;
  };
  // Two rows worked through: ten Yoyo frames are 1.25 s, a quarter of the way back, so 4 - 1 = 3.
  // Twelve Incremental frames are 1.5 s, so the second loop starts at 4 and adds 2, giving 6.
  const std::vector<Case> cases = {
      {LoopType::Restart, 3, 12, {2, 0, 0}},      // half way into the second loop
      {LoopType::Restart, 3, 24, {4, 0, 0}},      // ends on the end
      {LoopType::Yoyo, 2, 10, {3, 0, 0}},         // on the way back
      {LoopType::Yoyo, 2, 16, {0, 0, 0}},         // an even yoyo ends on the start
      {LoopType::Yoyo, 3, 24, {4, 0, 0}},
      {LoopType::Incremental, 3, 12, {6, 0, 0}},  // the second loop starts at 4
      {LoopType::Incremental, 3, 24, {12, 0, 0}},
      {LoopType::Restart, -1, 44, {2, 0, 0}},     // endless, in its sixth loop
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.type) << " x" << c.loops << " after "
                                      << c.frames);
    // Every case gets a fresh Engine, so no object or tween carries over into the next one. That
    // is why this test does not use the fixture.
    Engine engine;
    Transform& t = GameObject::Create("T").transform();
    int completes = 0;
    const TweenHandle h = LocalMove(t, {4, 0, 0}, 1.0f)
                              .SetEase(Ease::Linear)
                              .SetLoops(c.loops, c.type)
                              .OnComplete([&] { ++completes; });
    for (int i = 0; i < c.frames; ++i) engine.Tick(tweentest::kFrame);
    EXPECT_TRUE(Near(t.localPosition(), c.expected));
    // The first condition is needed for endless tweens: with loops at -1 the product is -8, and 44
    // >= -8 would wrongly count as finished.
    const bool done = c.loops > 0 && c.frames >= 8 * c.loops;
    EXPECT_EQ(completes, done ? 1 : 0);
    EXPECT_EQ(h.IsActive(), !done);
  }
}

TEST_F(TweenHandles, RelativeEndIsAnOffsetFromTheStart) {
  transform.SetLocalPosition({5, 1, 0});
  LocalMove(transform, {1, 0, 2}, 0.5f).SetRelative();
  float value = 0;
  Float(10, -4, 0.5f, [&](float v) { value = v; }).SetRelative();
  Frames(4);
  EXPECT_TRUE(Near(transform.localPosition(), {6, 1, 2}));
  // 10 + (-4) = 6; read as an absolute end, the value would have been -4. No ease is set here
  // because only the end values are compared.
  EXPECT_EQ(value, 6.0f);
}

TEST_F(TweenHandles, CallbacksRunInOrderUpdateEachFrameThenCompleteThenKill) {
  std::vector<std::string> calls;
  LocalMove(transform, {1, 0, 0}, 0.25f)
      .OnUpdate([&] { calls.push_back("update"); })
      .OnComplete([&] { calls.push_back("complete"); })
      .OnKill([&] { calls.push_back("kill"); });
  // The tween lasts two frames; the two extra ones show that nothing is called after the kill.
  Frames(4);
  EXPECT_EQ(calls, (std::vector<std::string>{"update", "update", "complete", "kill"}));
}

TEST_F(TweenHandles, CompleteJumpsToTheEndAndKillStopsWhereItIs) {
  Transform& other = GameObject::Create("Other").transform();
  int completes = 0;
  int kills = 0;
  const TweenHandle a = LocalMove(transform, {4, 0, 0}, 1.0f).SetLoops(3, LoopType::Incremental)
                            .OnComplete([&] { ++completes; });
  const TweenHandle b = LocalMove(other, {4, 0, 0}, 1.0f).SetEase(Ease::Linear)
                            .OnComplete([&] { ++completes; })
                            .OnKill([&] { ++kills; });
  Frames(2);
  a.Complete();
  // Complete() goes to the end of all three loops, 3 * 4 = 12, and not just to the end of the
  // current one.
  EXPECT_TRUE(Near(transform.localPosition(), {12, 0, 0}));
  EXPECT_FALSE(a.IsActive());
  b.Kill();
  // Killed after 0.25 s, so it stays at 4 * 0.25 = 1 and its completion callback is not called.
  EXPECT_TRUE(Near(other.localPosition(), {1, 0, 0}));
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(kills, 1);
  // Long enough for b to have reached its end if it were still running.
  Frames(8);
  EXPECT_TRUE(Near(other.localPosition(), {1, 0, 0}));
  EXPECT_EQ(ActiveTweens(), 0u);
}

TEST_F(TweenHandles, CompletingATweenThatHasNotStartedCapturesItsStartFirst) {
  transform.SetLocalPosition({1, 1, 1});
  const TweenHandle h = LocalMove(transform, {2, 0, 0}, 1.0f).SetRelative().SetDelay(5.0f);
  // The argument asks for completion before the kill. The delay has not passed, so the start (1,
  // 1, 1) must be read now for the relative end to become (3, 1, 1).
  h.Kill(true);
  EXPECT_TRUE(Near(transform.localPosition(), {3, 1, 1}));
}

TEST_F(TweenHandles, WithoutAutoKillAFinishedTweenStaysAndCanRestart) {
  int completes = 0;
  const TweenHandle h = LocalMove(transform, {4, 0, 0}, 0.5f).SetEase(Ease::Linear)
                            .SetAutoKill(false).OnComplete([&] { ++completes; });
  // Runs 0.25 s past the end, so the tween has to survive whole frames after finishing.
  Frames(6);
  EXPECT_TRUE(h.IsActive());
  EXPECT_TRUE(h.IsComplete());
  EXPECT_TRUE(Near(transform.localPosition(), {4, 0, 0}));
  h.Restart();
  // Restart puts the target back on the captured start at once, before another frame runs.
  EXPECT_TRUE(Near(transform.localPosition(), {0, 0, 0}));
  Frames(2);
  EXPECT_FALSE(h.IsComplete());
  EXPECT_TRUE(Near(transform.localPosition(), {2, 0, 0}));
  Frames(2);
  // Once for each run: finishing a second time calls the completion again.
  EXPECT_EQ(completes, 2);
  // Without auto-kill the finished tween stays until it is killed by hand.
  h.Kill();
  EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenHandles, AStaleHandleNeverReachesTheTweenThatReusedItsSlot) {
  // Lasts exactly one frame, so it is gone before the next tween is created.
  const TweenHandle old = LocalMove(transform, {1, 0, 0}, 0.125f);
  Frames(1);
  ASSERT_FALSE(old.IsActive());
  const TweenHandle fresh = LocalMove(transform, {4, 0, 0}, 1.0f).SetEase(Ease::Linear);
  // These three calls must do nothing. If they reached the new tween, the kill would leave it at x
  // 1, and the delay or the extra loops would keep it active after the eight frames below.
  old.Kill();
  old.SetDelay(3.0f);
  old.SetLoops(4);
  Frames(8);
  EXPECT_TRUE(Near(transform.localPosition(), {4, 0, 0}));
  EXPECT_FALSE(fresh.IsActive());
  // A default-made handle refers to no tween and has to be as harmless to ask as a stale one.
  EXPECT_FALSE(TweenHandle().IsActive());
}

TEST_F(TweenHandles, CallbacksMayChainKillAndThrowSafely) {
  LogCapture log;
  // Captured by reference in the completion callback below, so it must outlive that tween.
  std::vector<TweenHandle> chain;
  // Each completion starts the next leg; a tween made in a callback starts in the next frame.
  LocalMove(transform, {1, 0, 0}, 0.25f).SetEase(Ease::Linear).OnComplete([&] {
    chain.push_back(LocalMove(transform, {1, 2, 0}, 0.25f).SetEase(Ease::Linear));
  });
  // A tween that kills itself from its own update, and one whose callback throws.
  TweenHandle self;
  int selfUpdates = 0;
  self = Float(0, 1, 1.0f, [](float) {}).OnUpdate([&] {
    ++selfUpdates;
    self.Kill();
  });
  Float(0, 1, 0.25f, [](float) { throw std::runtime_error("setter broke"); });
  Frames(2);
  ASSERT_EQ(chain.size(), 1u);
  EXPECT_TRUE(Near(transform.localPosition(), {1, 0, 0}));
  Frames(1);
  // The second leg was created during frame two and gets its first time in frame three: 0.125 of
  // 0.25 s, so y is 1.
  EXPECT_TRUE(Near(transform.localPosition(), {1, 1, 0}));
  Frames(1);
  EXPECT_TRUE(Near(transform.localPosition(), {1, 2, 0}));
  // Killing itself during the update ends it there, although its second of running time has barely
  // begun.
  EXPECT_EQ(selfUpdates, 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "setter broke"));
  // The exception was logged rather than let out of the frame, and neither the two legs, the
  // self-killing tween nor the throwing one is left.
  EXPECT_EQ(ActiveTweens(), 0u);
}

}  // namespace
