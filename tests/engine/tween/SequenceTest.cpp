// Sequences: placement on the timeline, start values taken in order, callbacks, loops, and
// nested tweens whose target dies.
#include <string>
#include <vector>

#include "TweenTestUtil.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace engine;
using namespace engine::tween;
using tweentest::Near;

namespace {

// Adds a call log to the shared fixture. One step of Frames() is 0.125 s, so eight frames make a
// second, and the numbers below follow from that.
class Sequences : public tweentest::TweenTest {
 protected:
  std::vector<std::string> calls;

  // x 0 -> 2 in [0, 1], then y 0 -> 2 in [1, 2] with the scale 1 -> 2 joined to it, a float
  // inserted at 0.5, half a second of rest and a callback at 2.5, and one at the very start.
  SequenceHandle Build(float* number) {
    // The length is 1 + 1 + 0.5 = 2.5 s. The joined scale ends at 2 and the inserted float at 1,
    // so neither extends it. The callbacks keep `this` and the number pointer, which must outlive
    // the sequence.
    return Sequence()
        .Append(LocalMove(transform, {2, 0, 0}, 1.0f).SetEase(Ease::Linear))
        .Append(LocalMove(transform, {2, 2, 0}, 1.0f).SetEase(Ease::Linear))
        .Join(Scale(transform, 2.0f, 1.0f).SetEase(Ease::Linear))
        .Insert(0.5f, Float(0, 10, 0.5f, [number](float v) { *number = v; }).SetEase(Ease::Linear))
        .AppendInterval(0.5f)
        .AppendCallback([this] { calls.push_back("end"); })
        .InsertCallback(0, [this] { calls.push_back("start"); });
  }
};

TEST_F(Sequences, PlaceTweensAndCallbacksOnOneTimeline) {
  float number = -1;
  const SequenceHandle s = Build(&number).OnComplete([this] { calls.push_back("complete"); });
  EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"start"}));
  EXPECT_EQ(number, -1.0f);  // its place is not reached yet
  Frames(4);                 // 0.625 s
  // At 0.625 s the first move stands at 2 * 0.625 = 1.25. The float has run 0.125 of its 0.5 s, so
  // it is at 10 / 4 = 2.5.
  EXPECT_TRUE(Near(transform.localPosition(), {1.25f, 0, 0}));
  EXPECT_FLOAT_EQ(number, 2.5f);
  Frames(7);                 // 1.5 s: the second move started where the first ended
  EXPECT_TRUE(Near(transform.localPosition(), {2, 1, 0}));
  EXPECT_TRUE(Near(transform.localScale(), {1.5f, 1.5f, 1.5f}));
  // Its place ended at 1 s, and the last value stays.
  EXPECT_EQ(number, 10.0f);
  // 19 frames in all, or 2.375 s: one frame short of the callback at 2.5.
  Frames(7);
  EXPECT_EQ(calls, (std::vector<std::string>{"start"}));
  Frames(1);
  // The twentieth frame lands exactly on 2.5 s. The callback placed at the end runs before the
  // sequence's own completion.
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "end", "complete"}));
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(ActiveTweens(), 0u);
}

TEST_F(Sequences, OneLongFrameStillTakesEachStartFromThePreviousEnd) {
  // Raises the cap on frame time so that the 3 s tick below is not shortened.
  Time::SetMaximumDeltaTime(10.0f);
  float number = -1;
  Build(&number);
  engine.Tick(3.0f);
  EXPECT_EQ(transform.localPosition(), Vector3(2, 2, 0));
  EXPECT_EQ(transform.localScale(), Vector3(2, 2, 2));
  EXPECT_EQ(number, 10.0f);
  // One tick crosses the whole 2.5 s, yet each callback runs once and in timeline order.
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "end"}));
}

TEST_F(Sequences, RestartLoopsRewindAndReplayCallbacksYoyoEndsOnTheStart) {
  float number = -1;
  const SequenceHandle s = Build(&number).SetLoops(2);
  // 21 * 0.125 = 2.625 s, so the second loop is 0.125 s old and x is 2 * 0.125 = 0.25. The scale
  // is back at 1, because its place begins only at 1 s.
  Frames(21);  // 0.125 s into the second loop
  EXPECT_TRUE(Near(transform.localPosition(), {0.25f, 0, 0}));
  EXPECT_TRUE(Near(transform.localScale(), {1, 1, 1}));
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "end", "start"}));
  // 41 frames make 5.125 s, just past two loops of 2.5 s.
  Frames(20);
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(transform.localPosition(), Vector3(2, 2, 0));

  Transform& other = GameObject::Create("Yoyo").transform();
  Sequence()
      .Append(LocalMove(other, {2, 0, 0}, 0.5f).SetEase(Ease::Linear))
      .Append(LocalMove(other, {2, 0, 2}, 0.5f).SetEase(Ease::Linear))
      .SetLoops(2, LoopType::Yoyo);
  // 1.25 s have passed: 1 s forward and 0.25 s back, which is 0.75 s on the timeline. The second
  // move is half undone, so z is 1 and x still 2.
  Frames(10);  // 0.25 s back: undoing the second move
  EXPECT_TRUE(Near(other.localPosition(), {2, 0, 1}));
  // 16 frames are 2 s, both loops, so the backward pass ends on the original position.
  Frames(6);
  EXPECT_EQ(other.localPosition(), Vector3(0, 0, 0));
}

TEST_F(Sequences, ANestedTweenWhoseTargetDiesStopsAloneTheRestPlaysOn) {
  GameObject& doomed = GameObject::Create("Doomed");
  int doomedCalls = 0;
  int ends = 0;
  Sequence()
      .Append(LocalMove(doomed.transform(), {1, 0, 0}, 1.0f).OnUpdate([&] { ++doomedCalls; }))
      .Join(LocalMove(transform, {4, 0, 0}, 1.0f).SetEase(Ease::Linear))
      .AppendCallback([&] { ++ends; });
  Frames(2);
  EXPECT_EQ(doomedCalls, 2);
  DestroyImmediate(doomed);
  // Eight frames in all reach 1 s. The surviving move finishes and the callback at 1 s still runs,
  // although the tween it was appended after is gone.
  Frames(6);
  EXPECT_EQ(doomedCalls, 2);
  EXPECT_TRUE(Near(transform.localPosition(), {4, 0, 0}));
  EXPECT_EQ(ends, 1);
}

TEST_F(Sequences, KillingTheSequenceKillsItsTweensAndByTargetFindsIt) {
  int kills = 0;
  const TweenHandle inner = LocalMove(transform, {4, 0, 0}, 1.0f).OnKill([&] { ++kills; });
  // The sequence gets `object` as its own target; that is what Kill(object) finds below.
  const SequenceHandle s = Sequence(&object).Append(inner).OnKill([&] { ++kills; });
  Frames(2);
  EXPECT_TRUE(inner.IsActive());
  EXPECT_EQ(Kill(transform), 0);  // nested tweens follow their sequence
  EXPECT_EQ(Kill(object), 1);
  EXPECT_FALSE(inner.IsActive());
  EXPECT_FALSE(s.IsActive());
  // One kill callback belongs to the nested tween and one to the sequence.
  EXPECT_EQ(kills, 2);
  EXPECT_EQ(ActiveTweens(), 0u);
}

TEST_F(Sequences, OnlyFreshTweensJoinAndOnlyUnstartedSequencesChange) {
  LogCapture log;
  const TweenHandle running = LocalMove(transform, {4, 0, 0}, 1.0f).SetEase(Ease::Linear);
  const SequenceHandle s = Sequence().AppendInterval(1.0f);
  Frames(1);
  // Both calls are refused: the tween already runs by itself, and the sequence has started. That
  // makes two errors and leaves the length at 1 s.
  s.Append(running).AppendInterval(2.0f);
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
  EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
  Frames(7);
  EXPECT_TRUE(Near(transform.localPosition(), {4, 0, 0}));  // it kept running on its own

  const SequenceHandle outer = Sequence();
  const SequenceHandle inner = Sequence().AppendInterval(0.5f);
  // Appending a sequence to itself is the third error; the chain goes on with the inner one
  // already added.
  outer.Append(inner).Append(outer);
  // The fourth error: once nested, a sequence can no longer change, so the outer length stays 0.5
  // s.
  inner.AppendInterval(1.0f);
  EXPECT_EQ(log.Count(LogLevel::Error), 4u);
  EXPECT_FLOAT_EQ(outer.Duration(), 0.5f);
}

TEST_F(Sequences, NestedSequencesAndDelaysInsideSequences) {
  int innerDone = 0;
  const SequenceHandle inner = Sequence()
                                   .Append(LocalMove(transform, {2, 2, 0}, 0.5f).SetEase(Ease::Linear))
                                   .OnComplete([&] { ++innerDone; });
  // The delay counts toward the length: the first move takes 0.25 + 0.5 = 0.75 s, and the nested
  // sequence begins there.
  Sequence()
      .Append(LocalMove(transform, {2, 0, 0}, 0.5f).SetEase(Ease::Linear).SetDelay(0.25f))
      .Append(inner);
  Frames(2);
  EXPECT_TRUE(Near(transform.localPosition(), {0, 0, 0}));  // still in the nested delay
  Frames(2);
  // At 0.5 s, half of the 0.5 s move has run after the delay, so x is 1.
  EXPECT_TRUE(Near(transform.localPosition(), {1, 0, 0}));
  Frames(4);
  // 1 s in, the nested sequence is 0.25 s old, half of its move, so y is 1. It runs from x 2, so
  // its start was taken when it began and not when it was built.
  EXPECT_TRUE(Near(transform.localPosition(), {2, 1, 0}));  // the nested sequence starts at x 2
  EXPECT_EQ(innerDone, 0);
  // Ten frames are 1.25 s, the full length of both parts.
  Frames(2);
  EXPECT_EQ(transform.localPosition(), Vector3(2, 2, 0));
  EXPECT_EQ(innerDone, 1);
}

}  // namespace
