// Each kind of tween against positions worked out by hand at chosen times.
#include <cmath>
#include <functional>
#include <vector>

#include "TweenTestUtil.h"
#include "engine/math/Random.h"

using namespace engine;
using namespace engine::tween;
using tweentest::kFrame;
using tweentest::Near;
using tweentest::SameRotation;

namespace {

// One row of the table: setUp places the transform, make starts the tween, and check looks at the
// result after the given number of frames. The checks return AssertionResult so that a failure
// prints both values.
struct TransformCase {
  const char* name;
  std::function<void(Transform&)> setUp;
  std::function<TweenHandle(Transform&)> make;
  int frames;  // of 1/8 s
  std::function<::testing::AssertionResult(Transform&)> check;
};

class TweenKinds : public tweentest::TweenTest {};

// Every tween in the table lasts one second, so n frames put it at n/8 of its time. The first row,
// for example, goes from x 1 to 5 and after two frames stands at 1 + 4 * 0.25 = 2.
TEST(TweenKindTable, TransformTweensMatchHandComputedValues) {
  const std::vector<TransformCase> cases = {
      {"local move, linear, a quarter in",
       [](Transform& t) { t.SetLocalPosition({1, 0, 0}); },
       [](Transform& t) { return LocalMove(t, {5, 0, -4}, 1.0f).SetEase(Ease::Linear); }, 2,
       [](Transform& t) { return Near(t.localPosition(), {2, 0, -1}); }},
      {"local move, default out-quad, half way: 1 - (1 - 0.5)^2 = 0.75",
       [](Transform&) {},
       [](Transform& t) { return LocalMove(t, {4, 0, 0}, 1.0f); }, 4,
       [](Transform& t) { return Near(t.localPosition(), {3, 0, 0}); }},
      {"world move under an offset parent, in-quad: 0.5^2 = 0.25",
       [](Transform& t) {
         // The false keeps the local position at zero, so the child starts at world x 10. A
         // quarter of the way to (14, 8, 0) is then (11, 2, 0) in the world and (1, 2, 0) under
         // the parent.
         GameObject& parent = GameObject::Create("Parent");
         parent.transform().SetPosition({10, 0, 0});
         t.SetParent(&parent.transform(), false);
       },
       [](Transform& t) { return Move(t, {14, 8, 0}, 1.0f).SetEase(Ease::InQuad); }, 4,
       [](Transform& t) {
         // World and local positions are both checked, as a tween that wrote its world target into
         // the local position would go wrong only under an offset parent like this one.
         if (auto r = Near(t.position(), {11, 2, 0}); !r) return r;
         return Near(t.localPosition(), {1, 2, 0});
       }},
      {"uniform scale, linear, three quarters",
       [](Transform&) {},
       [](Transform& t) { return Scale(t, 3.0f, 1.0f).SetEase(Ease::Linear); }, 6,
       [](Transform& t) { return Near(t.localScale(), {2.5f, 2.5f, 2.5f}); }},
      {"fast rotate takes the short way across 0: 350 -> 10 is 20 degrees, half way is 0",
       [](Transform& t) { t.SetLocalEulerAngles({0, 350, 0}); },
       [](Transform& t) { return LocalRotate(t, {0, 10, 0}, 1.0f).SetEase(Ease::Linear); }, 4,
       [](Transform& t) { return SameRotation(t.localRotation(), {0, 0, 0}); }},
      {"beyond-360 rotate turns the full Euler distance: 0 -> 720 at 3/8 is 270",
       [](Transform&) {},
       [](Transform& t) {
         // 720 * 3/8 = 270. By the short way 720 degrees equals 0 and the object would not turn at
         // all, which is what the mode is there to avoid.
         return LocalRotate(t, {0, 720, 0}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
       },
       3, [](Transform& t) { return SameRotation(t.localRotation(), {0, 270, 0}); }},
      {"one jump, linear: apex of 2 at the middle, z half way",
       [](Transform&) {},
       [](Transform& t) { return LocalJump(t, {0, 0, 4}, 2.0f, 1, 1.0f).SetEase(Ease::Linear); }, 4,
       [](Transform& t) { return Near(t.localPosition(), {0, 2, 2}); }},
      {"one jump at a quarter: 2 * 4 * 0.25 * 0.75 = 1.5 up",
       [](Transform&) {},
       [](Transform& t) { return LocalJump(t, {0, 0, 4}, 2.0f, 1, 1.0f).SetEase(Ease::Linear); }, 2,
       [](Transform& t) { return Near(t.localPosition(), {0, 1.5f, 1}); }},
      {"two jumps touch down between the hops",
       [](Transform&) {},
       [](Transform& t) { return LocalJump(t, {0, 0, 4}, 2.0f, 2, 1.0f).SetEase(Ease::Linear); }, 4,
       [](Transform& t) { return Near(t.localPosition(), {0, 0, 2}); }},
      {"two jumps: second apex at 3/4",
       [](Transform&) {},
       [](Transform& t) { return LocalJump(t, {0, 0, 4}, 2.0f, 2, 1.0f).SetEase(Ease::Linear); }, 6,
       [](Transform& t) { return Near(t.localPosition(), {0, 2, 3}); }},
      {"jump with the default ease: the hop stays on time, z leads (0.75 of the way)",
       [](Transform&) {},
       [](Transform& t) { return LocalJump(t, {0, 0, 4}, 2.0f, 1, 1.0f); }, 4,
       [](Transform& t) { return Near(t.localPosition(), {0, 2, 3}); }},
      {"jump between heights: the baseline moves from y 1 to y 3, the hop adds on top",
       [](Transform& t) { t.SetLocalPosition({0, 1, 0}); },
       [](Transform& t) { return LocalJump(t, {0, 3, 0}, 1.0f, 1, 1.0f).SetEase(Ease::Linear); }, 4,
       [](Transform& t) { return Near(t.localPosition(), {0, 3, 0}); }},
      {"jump lands exactly on its end",
       [](Transform&) {},
       [](Transform& t) { return LocalJump(t, {1, 0, 4}, 2.0f, 3, 1.0f); }, 8,
       [](Transform& t) { return Near(t.localPosition(), {1, 0, 4}, 0.0f); }},
  };
  for (const TransformCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh engine per row keeps tweens and objects of earlier rows out of the later ones.
    Engine engine;
    Transform& t = GameObject::Create("T").transform();
    c.setUp(t);
    const TweenHandle h = c.make(t);
    for (int i = 0; i < c.frames; ++i) engine.Tick(kFrame);
    EXPECT_TRUE(c.check(t));
    // Eight frames are the full second, after which the handle must be inactive; rows with fewer
    // frames stop in mid-tween.
    EXPECT_EQ(h.IsActive(), c.frames < 8);
  }
}

TEST_F(TweenKinds, ValueTweensHandTheirSetterTheEasedValue) {
  float number = 0;
  Color colour;
  Float(2, 10, 1.0f, [&](float v) { number = v; }).SetEase(Ease::InOutQuad);
  ColorTo(Color::black(), Color(1, 0.5f, 0, 0), 1.0f, [&](Color c) { colour = c; })
      .SetEase(Ease::Linear);
  // The number goes from 2 to 10, so an eighth of the way is 2 + 8 * 0.125 = 3.
  Frames(2);
  // In-out quad at 1/4: 2 * 0.25^2 = 0.125 of the way.
  EXPECT_FLOAT_EQ(number, 3.0f);
  // Alpha runs the other way, from 1 in black to 0, and is 0.75 after a quarter.
  EXPECT_TRUE(Near(colour, Color(0.25f, 0.125f, 0, 0.75f)));
  // Completes the second. The last call has to hand over the end value itself, so the number is
  // compared without tolerance.
  Frames(6);
  EXPECT_EQ(number, 10.0f);
  EXPECT_EQ(colour, Color(1, 0.5f, 0, 0));
}

// 0.375 s is exactly three frames: two leave it waiting, the third fires it, and the four after
// that show it does not repeat.
TEST_F(TweenKinds, DelayCallsBackOnceAfterItsTime) {
  int calls = 0;
  const TweenHandle h = Delay(0.375f, [&] { ++calls; });
  Frames(2);
  EXPECT_EQ(calls, 0);
  Frames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(h.IsActive());
  Frames(4);
  EXPECT_EQ(calls, 1);
}

// Shakes sampled every frame: offsets stay within the strength, shrink with fade-out, and the
// tween ends exactly on the start value.
struct ShakeTrace {
  std::vector<Vector3> offsets;
  // The offset after the final frame, when the shake has ended.
  Vector3 last;
};

// Runs one shake from start to end in its own engine and notes the offset from the start value
// after each frame. The duration must cover at least one frame, since the last offset is read from
// the list.
ShakeTrace RecordShake(bool scale, float duration, Vector3 strength, int vibrato, float randomness,
                       bool fadeOut, float dt = 1.0f / 64.0f) {
  Engine engine;
  Transform& t = GameObject::Create("Shaken").transform();
  // Non-zero and different on each axis, so a shake that wrote bare offsets or mixed up axes would
  // not pass.
  const Vector3 start{1, 2, 3};
  if (scale) {
    t.SetLocalScale(start);
    ShakeScale(t, duration, strength, vibrato, randomness, fadeOut);
  } else {
    t.SetLocalPosition(start);
    ShakePosition(t, duration, strength, vibrato, randomness, fadeOut);
  }
  ShakeTrace trace;
  // Rounds rather than truncates, so a quotient just below a whole number does not lose the final
  // frame. One second at 1/64 s gives 64 frames.
  const int frames = static_cast<int>(std::lround(duration / dt));
  for (int i = 0; i < frames; ++i) {
    engine.Tick(dt);
    trace.offsets.push_back((scale ? t.localScale() : t.localPosition()) - start);
  }
  trace.last = trace.offsets.back();
  return trace;
}

// Covers the half-open range from begin to end and gives 0 when it is empty; end must not exceed
// the size.
float LargestOffset(const std::vector<Vector3>& offsets, size_t begin, size_t end) {
  float largest = 0;
  for (size_t i = begin; i < end; ++i) largest = std::max(largest, offsets[i].magnitude());
  return largest;
}

TEST(Shake, EndsExactlyOnTheStartValueAndFadesOut) {
  for (const bool scale : {false, true}) {
    SCOPED_TRACE(scale ? "scale" : "position");
    const ShakeTrace trace = RecordShake(scale, 1.0f, {0.5f, 0.5f, 0.5f}, 10, 90, true);
    const size_t n = trace.offsets.size();
    EXPECT_EQ(trace.last, Vector3::zero());
    // The limit applies to the length of the offset. If each axis reached 0.5 on its own the
    // length could be 0.5 * sqrt(3), about 0.87.
    EXPECT_LE(LargestOffset(trace.offsets, 0, n), 0.5f + 1e-5f);
    // With 64 samples, early covers the first 12 and late covers samples 51 to 63. The fade has to
    // bring the late peak below 35 percent of the early one.
    const float early = LargestOffset(trace.offsets, 0, n / 5);
    const float late = LargestOffset(trace.offsets, n * 4 / 5, n);
    EXPECT_GT(early, 0.3f);
    EXPECT_LT(late, early * 0.35f);
  }
}

TEST(Shake, WithoutFadeOutKeepsItsStrengthYetStillEndsOnTheStart) {
  const ShakeTrace trace = RecordShake(false, 1.0f, {0.5f, 0.5f, 0.5f}, 10, 90, false);
  const size_t n = trace.offsets.size();
  EXPECT_EQ(trace.last, Vector3::zero());
  // Looks at samples 38 to 50, late enough for a fade to show but before the last swing back to
  // the start.
  EXPECT_GT(LargestOffset(trace.offsets, n * 3 / 5, n * 4 / 5), 0.45f);
}

TEST(Shake, VibratoIsShakesPerSecondAndNoRandomnessShakesOnOneLine) {
  // 10 shakes in 1 s: 9 extreme points between the start and the end, alternating sides of one
  // line, so the side changes 8 times.
  const ShakeTrace trace = RecordShake(false, 1.0f, {0.5f, 0.5f, 0.5f}, 10, 0, true);
  // The fourth sample lies 0.0625 s in, within the first 0.1 s shake, so the offset is long enough
  // to give a direction.
  const Vector3 axis = trace.offsets[3].normalized();
  int sideChanges = 0;
  float side = 0;
  for (const Vector3& o : trace.offsets) {
    // The cross product with a unit axis is the distance from the line, so it must stay near zero
    // on either side.
    EXPECT_LT(Vector3::Cross(o, axis).magnitude(), 1e-4f);
    const float s = Vector3::Dot(o, axis);
    // Samples close to the centre have no reliable sign, and counting them could add false
    // changes.
    if (std::abs(s) < 1e-4f) continue;
    // A side of 0 means no clear sample has come yet, so the first one sets the side without
    // counting as a change.
    if (side != 0 && (s > 0) != (side > 0)) ++sideChanges;
    side = s;
  }
  EXPECT_EQ(sideChanges, 8);
}

// With unequal strengths each axis has its own limit, and an axis of strength 0 must not move at
// all.
TEST(Shake, PerAxisStrengthLimitsEachAxis) {
  const ShakeTrace trace = RecordShake(false, 1.0f, {1, 0, 0.25f}, 20, 90, true);
  for (const Vector3& o : trace.offsets) {
    EXPECT_LE(std::abs(o.x), 1.0f + 1e-5f);
    EXPECT_EQ(o.y, 0.0f);
    EXPECT_LE(std::abs(o.z), 0.25f + 1e-5f);
  }
}

TEST(Shake, RepeatsWithTheSameSeed) {
  Random::InitState(42);
  const ShakeTrace first = RecordShake(false, 0.5f, {1, 1, 1}, 10, 90, true);
  // The first run may have used up random numbers, so the seed is set again; the engine and object
  // are new in each run anyway.
  Random::InitState(42);
  const ShakeTrace second = RecordShake(false, 0.5f, {1, 1, 1}, 10, 90, true);
  EXPECT_EQ(first.offsets, second.offsets);
}

}  // namespace
