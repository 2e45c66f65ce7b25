/*
 * Checks scalar math helpers: rounding, clamping, angles, damping and noise. Most tests compare
 * against values worked out by hand, chosen at halves, range ends, NaN and infinity. The damping
 * tests carry a velocity variable from call to call, as a caller must. The noise tests sample a
 * grid to check the range, then compare single points with reference values.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"

using engine::Mathf;

namespace {

struct RoundCase {
  float input;
  float expected;
};

TEST(MathfRound, HalvesGoToEvenOthersToNearest) {
  // 8388609 is 2^23 + 1, where floats have no fraction bits left. 0.49999997 is the float just
  // below a half; adding 0.5 to it in float rounds to 1, so a plain floor(x + 0.5) would fail
  // here.
  const RoundCase cases[] = {
      {0.5f, 0.0f},   {1.5f, 2.0f},   {2.5f, 2.0f},   {3.5f, 4.0f},   {4.5f, 4.0f},
      {-0.5f, -0.0f}, {-1.5f, -2.0f}, {-2.5f, -2.0f}, {-3.5f, -4.0f}, {2.4f, 2.0f},
      {2.6f, 3.0f},   {-2.4f, -2.0f}, {-2.6f, -3.0f}, {0.0f, 0.0f},   {7.0f, 7.0f},
      // Just below a half must not be pulled up by a rounding error in the fraction.
      {0.49999997f, 0.0f}, {-0.49999997f, -0.0f},
      // Odd integers beyond the fraction range stay themselves.
      {8388609.0f, 8388609.0f}, {1e10f, 1e10f},
  };
  for (const RoundCase& c : cases) {
    // Negative and positive zero compare equal here, so the sign of a zero result is not checked.
    EXPECT_EQ(Mathf::Round(c.input), c.expected) << "Round(" << c.input << ")";
    // 1e10 does not fit an int and casting it would be undefined, so the saturated value is
    // expected instead.
    const int expectedInt = c.expected > 2e9f ? INT_MAX : static_cast<int>(c.expected);
    EXPECT_EQ(Mathf::RoundToInt(c.input), expectedInt) << "RoundToInt(" << c.input << ")";
  }
}

TEST(MathfRound, IntConversionsSaturateAndMapNanToZero) {
  // A plain cast of an out-of-range float is undefined in C++, so the conversions must test the
  // range and NaN first.
  EXPECT_EQ(Mathf::RoundToInt(3e9f), INT_MAX);
  EXPECT_EQ(Mathf::RoundToInt(-3e9f), INT_MIN);
  EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(Mathf::FloorToInt(Mathf::Infinity), INT_MAX);
  EXPECT_EQ(Mathf::CeilToInt(Mathf::NegativeInfinity), INT_MIN);
  // Floor goes towards negative infinity, not towards zero, so -0.5 gives -1.
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
  EXPECT_EQ(Mathf::FloorToInt(2.999f), 2);
  EXPECT_EQ(Mathf::CeilToInt(2.001f), 3);
}

TEST(MathfRound, HalfAwayFromZeroIsTheOtherRule) {
  EXPECT_EQ(Mathf::RoundHalfAwayFromZero(2.5f), 3.0f);
  EXPECT_EQ(Mathf::RoundHalfAwayFromZero(-2.5f), -3.0f);
  EXPECT_EQ(Mathf::RoundHalfAwayFromZero(2.4f), 2.0f);
}

TEST(Mathf, ClampKeepsBoundsInGivenOrderAndSignOfZeroIsPositive) {
  EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
  EXPECT_EQ(Mathf::Clamp(-1, 0, 3), 0);
  // Reversed bounds are not swapped: below min gives min first.
  EXPECT_EQ(Mathf::Clamp(0.0f, 1.0f, -1.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
  // Equal ends would mean dividing by zero; the answer is defined as 0.
  EXPECT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 5.0f), 0.0f);
  // 15 / 10 = 1.5 is clamped to 1.
  EXPECT_EQ(Mathf::InverseLerp(0.0f, 10.0f, 15.0f), 1.0f);
  EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, 2.0f), 10.0f);
  EXPECT_EQ(Mathf::LerpUnclamped(0.0f, 10.0f, 2.0f), 20.0f);
}

TEST(Mathf, AnglesWrapTheShortWayRound) {
  struct Case {
    float a, b, delta;
  };
  // Results lie above -180 and go up to 180 inclusive, so an exact half turn is positive: 90 to
  // -90 gives 180, not -180. Whole turns drop out first: 540 becomes 180, and -720 to 1 is 1.
  const Case cases[] = {{350.0f, 10.0f, 20.0f}, {10.0f, 350.0f, -20.0f}, {0.0f, 180.0f, 180.0f},
                        {0.0f, 540.0f, 180.0f}, {-720.0f, 1.0f, 1.0f},   {90.0f, -90.0f, 180.0f}};
  for (const Case& c : cases) {
    EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.delta, 1e-4f) << c.a << " -> " << c.b;
  }
  // The result is not wrapped back into one turn: 350 + 0.5 * 20 = 360.
  EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-4f);
  EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f, 1e-4f);
  // The remaining 20 degrees fit in the step of 30, so the target is returned as given, 10 and not
  // 370.
  EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f, 1e-4f);
}

TEST(Mathf, RepeatPingPongMoveTowards) {
  // Repeat stays from 0 up to the length for negative input too: -1 + 3 = 2.
  EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 3.0f), 2.0f);
  EXPECT_FLOAT_EQ(Mathf::Repeat(7.5f, 3.0f), 1.5f);
  // PingPong turns back at 3, so 4 gives 2. A full cycle is 6 long, so 7 gives 1.
  EXPECT_FLOAT_EQ(Mathf::PingPong(4.0f, 3.0f), 2.0f);
  EXPECT_FLOAT_EQ(Mathf::PingPong(7.0f, 3.0f), 1.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
  // The step of 3 is larger than the distance left, so it stops at the target.
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f);  // 3u^2 - 2u^3 at 0.25
}

TEST(Mathf, ApproximatelyIsRelative) {
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
  // The gap of 0.5 is large in itself but only 5e-7 of the value. Near zero the tolerance shrinks
  // too, so 1e-10 counts as different from 0 below.
  EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
  EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-10f));
}

TEST(MathfSmoothDamp, ReachesTargetWithoutOvershootAndRespectsMaxSpeed) {
  float value = 0.0f;
  float velocity = 0.0f;
  float previous = value;
  for (int frame = 0; frame < 120; ++frame) {
    // The velocity is passed by reference and updated; it has to survive from frame to frame or
    // the motion would start from rest each time. The 120 frames cover two seconds with a
    // smoothing time of 0.3.
    value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, 20.0f, 1.0f / 60.0f);
    EXPECT_LE(value, 10.0f);
    EXPECT_GE(value, previous);
    // 20 units per second at 60 frames per second, with a sliver for rounding.
    EXPECT_LE(value - previous, 20.0f / 60.0f + 1e-4f);
    previous = value;
  }
  EXPECT_NEAR(value, 10.0f, 1e-3f);
}

TEST(MathfSmoothDamp, ZeroDeltaTimeLeavesStateUntouched) {
  // A paused game (time scale 0) must not turn the velocity into NaN, even at the target.
  float velocity = 0.0f;
  EXPECT_EQ(Mathf::SmoothDamp(5.0f, 5.0f, velocity, 0.2f, Mathf::Infinity, 0.0f), 5.0f);
  EXPECT_EQ(velocity, 0.0f);
  velocity = 3.0f;
  // Away from the target and already moving, a zero step must still return the current value and
  // keep the velocity of 3.
  EXPECT_EQ(Mathf::SmoothDamp(1.0f, 5.0f, velocity, 0.2f, Mathf::Infinity, 0.0f), 1.0f);
  EXPECT_EQ(velocity, 3.0f);
}

TEST(MathfSmoothDamp, AngleVariantTurnsTheShortWay) {
  float velocity = 0.0f;
  const float next = Mathf::SmoothDampAngle(350.0f, 10.0f, velocity, 0.1f, Mathf::Infinity, 0.02f);
  // The plain difference is -340, but the short way is +20, so both the angle and the velocity
  // must go up.
  EXPECT_GT(next, 350.0f);
  EXPECT_GT(velocity, 0.0f);
}

TEST(MathfPerlin, IsHalfOnTheLatticeAndStaysInRange) {
  for (int x = -3; x <= 3; ++x) {
    for (int y = -3; y <= 3; ++y) {
      // At a whole-number point the offset to its own corner is zero and the other corners have no
      // weight, so the gradients add nothing and the middle value remains.
      EXPECT_EQ(Mathf::PerlinNoise(static_cast<float>(x), static_cast<float>(y)), 0.5f);
    }
  }
  float lowest = 1.0f;
  float highest = 0.0f;
  for (int i = 0; i < 200; ++i) {
    for (int j = 0; j < 200; ++j) {
      // The uneven step sizes spread the samples over many positions inside the cells, on both
      // sides of zero in x.
      const float n = Mathf::PerlinNoise(i * 0.173f - 17.0f, j * 0.219f + 3.0f);
      lowest = Mathf::Min(lowest, n);
      highest = Mathf::Max(highest, n);
    }
  }
  EXPECT_GE(lowest, 0.0f);
  EXPECT_LE(highest, 1.0f);
  // Real variation, not a constant: the field spans most of the range.
  EXPECT_LT(lowest, 0.2f);
  EXPECT_GT(highest, 0.8f);
}

TEST(MathfPerlin, MatchesReferenceValuesAndIsSmooth) {
  // Reference values from an independent double-precision implementation of the same noise
  // (Ken Perlin's permutation, eight gradients, quintic fade).
  EXPECT_NEAR(Mathf::PerlinNoise(0.3f, 0.7f), 0.344681f, 1e-5f);
  EXPECT_NEAR(Mathf::PerlinNoise(1.25f, -3.5f), 0.525879f, 1e-5f);
  EXPECT_NEAR(Mathf::PerlinNoise(-7.1f, 12.9f), 0.508454f, 1e-5f);
  EXPECT_NEAR(Mathf::PerlinNoise(100.5f, 200.25f), 0.461182f, 1e-5f);
  EXPECT_EQ(Mathf::PerlinNoise(3.7f, 9.1f), Mathf::PerlinNoise(3.7f, 9.1f));
  EXPECT_NEAR(Mathf::PerlinNoise(3.7f, 9.1f), Mathf::PerlinNoise(3.701f, 9.1f), 0.01f);
  // The lattice repeats every 256 cells; huge or non-finite input must not misbehave.
  EXPECT_NEAR(Mathf::PerlinNoise(0.5f, 0.25f), Mathf::PerlinNoise(256.5f, 0.25f), 1e-5f);
  // These coordinates are far too large for an int cell index, so only the range of the result is
  // checked, not its value.
  const float far = Mathf::PerlinNoise(1e30f, -1e30f);
  EXPECT_TRUE(far >= 0.0f && far <= 1.0f);
  EXPECT_EQ(Mathf::PerlinNoise(std::numeric_limits<float>::quiet_NaN(), 0.0f), 0.5f);
}

}  // namespace
