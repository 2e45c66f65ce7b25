// Where tweens run in the frame, which clock drives them, and how they end with their target.
#include <string>
#include <vector>

#include "TweenTestUtil.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"

using namespace engine;
using namespace engine::tween;
using tweentest::Near;

namespace {

// Adds nothing to the shared fixture; it gives these tests their own suite name.
class TweenFrame : public tweentest::TweenTest {};

// Starts a tween in its first Update and notes the x it sees at each step of the frame.
struct Watcher : Behaviour {
  std::vector<std::string> seen;
  bool started = false;
  // std::to_string prints six decimals, which is why the expected strings read like "update
  // 0.500000".
  void Note(const char* step) {
    seen.push_back(std::string(step) + " " + std::to_string(transform().localPosition().x));
  }
  void FixedUpdate() override { Note("fixed"); }
  void Update() override {
    // Without this guard each Update would start another move on the same position.
    if (!started) {
      started = true;
      LocalMove(transform(), {8, 0, 0}, 1.0f).SetEase(Ease::Linear);
    }
    Note("update");
  }
  void LateUpdate() override { Note("late"); }
};

TEST_F(TweenFrame, NormalTweensRunAfterUpdateAndBeforeLateUpdateFromTheirFirstFrame) {
  Watcher& w = object.AddComponent<Watcher>();
  // Eight units per second is 0.5 per 1/16 s frame, exact in binary, so the strings can be
  // compared as they are. With 0.02 s fixed steps the first frame leaves 0.0025 s over and the
  // second 0.005 s, so both run three.
  Frames(2, 0.0625f);
  // Three fixed steps per 1/16 s frame; the tween made in the first Update already moves in
  // that frame's tween phase.
  EXPECT_EQ(w.seen, (std::vector<std::string>{
                        "fixed 0.000000", "fixed 0.000000", "fixed 0.000000",
                        "update 0.000000", "late 0.500000",
                        "fixed 0.500000", "fixed 0.500000", "fixed 0.500000",
                        "update 0.500000", "late 1.000000"}));
}

struct FixedWatcher : Behaviour {
  std::vector<float> seen;
  void FixedUpdate() override { seen.push_back(transform().localPosition().x); }
};

TEST_F(TweenFrame, FixedTweensAdvanceOneStepPerFixedStepAfterFixedUpdate) {
  FixedWatcher& w = object.AddComponent<FixedWatcher>();
  // Each fixed step calls FixedUpdate first and then moves the tween by 0.02, so the two calls see
  // 0 and 0.02 and the tick ends at 0.04. The leftover 0.01 s does not move it.
  LocalMove(transform, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).SetUpdate(UpdateType::Fixed);
  engine.Tick(0.05f);  // two fixed steps, 0.01 s left over
  ASSERT_EQ(w.seen.size(), 2u);
  EXPECT_FLOAT_EQ(w.seen[0], 0.0f);
  EXPECT_FLOAT_EQ(w.seen[1], 0.02f);
  EXPECT_FLOAT_EQ(transform.localPosition().x, 0.04f);
}

TEST_F(TweenFrame, PausedTimeHoldsScaledTweensButNotTimeScaleIndependentOnes) {
  Transform& free = GameObject::Create("Free").transform();
  LocalMove(transform, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
  // The true makes this tween ignore the time scale, so it gains 0.125 per frame throughout.
  LocalMove(free, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).SetUpdate(UpdateType::Normal, true);
  Time::SetTimeScale(0.0f);
  Frames(2);
  EXPECT_EQ(transform.localPosition().x, 0.0f);
  EXPECT_FLOAT_EQ(free.localPosition().x, 0.25f);
  // At half speed two frames add 2 * 0.0625 = 0.125 to the scaled tween, which resumes from 0 with
  // no catching up for the pause.
  Time::SetTimeScale(0.5f);
  Frames(2);
  EXPECT_FLOAT_EQ(transform.localPosition().x, 0.125f);
  EXPECT_FLOAT_EQ(free.localPosition().x, 0.5f);
}

TEST_F(TweenFrame, OfTwoTweensOnOneValueTheNewerShowsEvenInAnOlderSlot) {
  Transform& other = GameObject::Create("Other").transform();
  LocalMove(other, {1, 0, 0}, 0.125f);  // takes the first slot, then frees it
  LocalMove(transform, {8, 0, 0}, 1.0f).SetEase(Ease::Linear);
  Frames(1);
  // The start value is read when the tween first runs, not here where x is still 1; reading it
  // here would give 1 + (-8 - 1) / 8 = -0.125. Running tweens by slot instead of by age would let
  // the older move write last and leave x at 2.
  LocalMove(transform, {-8, 0, 0}, 1.0f).SetEase(Ease::Linear);  // reuses the first slot
  Frames(1);
  // The older moves x to 2, then the newer starts there: 2 + (-8 - 2) / 8.
  EXPECT_TRUE(Near(transform.localPosition(), {0.75f, 0, 0}));
}

TEST_F(TweenFrame, DestroyedTargetStopsItsTweensSilently) {
  int callbacks = 0;
  auto count = [&] { ++callbacks; };
  GameObject& holder = GameObject::Create("Holder");
  LocalMove(transform, {4, 0, 0}, 1.0f).OnUpdate(count).OnComplete(count).OnKill(count);
  const TweenHandle shake = ShakeScale(transform, 1.0f).OnKill(count);
  float value = 0;
  // A value tween has no object of its own, so the last argument ties it to holder and lets it end
  // with that object.
  const TweenHandle number =
      Float(0, 1, 1.0f, [&](float v) { value = v; }, &holder).OnComplete(count).OnKill(count);
  Frames(2);
  ASSERT_EQ(callbacks, 2);  // two updates of the move
  const float valueBefore = value;
  Destroy(object);
  Destroy(holder);
  Frames(1);  // destroyed at the end of this frame; the tweens still ran in it
  // The frame above still ran the move's OnUpdate, so the count restarts before checking for
  // silence. Eight more frames are a full second, enough for a surviving tween to complete and be
  // noticed.
  callbacks = 0;
  Frames(8);
  EXPECT_EQ(callbacks, 0);
  EXPECT_FALSE(shake.IsActive());
  EXPECT_FALSE(number.IsActive());
  // Growing past valueBefore shows the tween ran in the frame of the Destroy; staying under 1
  // shows it was not completed on the way out.
  EXPECT_GT(value, valueBefore);
  EXPECT_LT(value, 1.0f);
  EXPECT_EQ(ActiveTweens(), 0u);
}

TEST_F(TweenFrame, KillByTargetKillsEveryTweenMadeForThatObjectOnly) {
  Transform& other = GameObject::Create("Other").transform();
  int kills = 0;
  int completes = 0;
  LocalMove(transform, {4, 0, 0}, 1.0f).SetEase(Ease::Linear).OnKill([&] { ++kills; });
  Scale(transform, 2.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
  LocalMove(other, {4, 0, 0}, 1.0f).SetEase(Ease::Linear);
  Float(0, 1, 1.0f, [](float) {}, &object).OnKill([&] { ++kills; });
  Frames(2);
  EXPECT_TRUE(IsTweening(transform));
  // Counts the move and the scale. The Float is tied to the GameObject, which is a different
  // target from its Transform, so it lives on until Kill(object).
  EXPECT_EQ(Kill(transform), 2);
  EXPECT_FALSE(IsTweening(transform));
  EXPECT_TRUE(Near(transform.localPosition(), {1, 0, 0}));
  // The scale was killed too but has no OnKill, and a kill without completing does not call its
  // OnComplete.
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(Kill(object, true), 1);
  EXPECT_EQ(kills, 2);
  Frames(2);
  EXPECT_TRUE(Near(transform.localPosition(), {1, 0, 0}));
  EXPECT_TRUE(Near(other.localPosition(), {2, 0, 0}));
}

TEST_F(TweenFrame, KillByTargetWithCompleteJumpsToTheEnd) {
  int completes = 0;
  // Two hops of height 1 over one second; the kill comes at 1/8 s, in mid-hop, so the jump to the
  // end is visible.
  LocalJump(transform, {0, 0, 3}, 1.0f, 2, 1.0f).OnComplete([&] { ++completes; });
  Frames(1);
  EXPECT_EQ(Kill(transform, true), 1);
  EXPECT_EQ(transform.localPosition(), Vector3(0, 0, 3));
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenFrame, SetTargetMakesAValueTweenStopWithThatObject) {
  GameObject& owner = GameObject::Create("Owner");
  int calls = 0;
  const TweenHandle h = Delay(1.0f, [&] { ++calls; }).SetTarget(owner);
  Frames(2);
  DestroyImmediate(owner);
  // Brings the total to 1.25 s, past the delay's end, so a delay that outlived its owner would
  // have called back.
  Frames(8);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(h.IsActive());
}

// Uses no fixture, because the test has to end the engine's life itself while still holding a
// handle.
TEST(TweenEngine, TweensDieWithTheirEngineWithoutCallbacks) {
  int kills = 0;
  TweenHandle h;
  {
    Engine engine;
    h = Delay(1.0f, [] {}).OnKill([&] { ++kills; });
    engine.Tick(0.125f);
    EXPECT_TRUE(h.IsActive());
  }
  EXPECT_FALSE(h.IsActive());
  EXPECT_EQ(kills, 0);
  Engine next;
  const TweenHandle fresh = Delay(1.0f, [] {});
  // The old handle must not come to life through a tween made in the next engine.
  EXPECT_FALSE(h.IsActive());
  EXPECT_TRUE(fresh.IsActive());
}

}  // namespace
