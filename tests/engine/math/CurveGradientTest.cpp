/*
 * Checks keyed curves and colour gradients against values worked out by hand. Both sort their keys
 * by time and hold the end values outside the keyed range. A curve joins two keys with a cubic
 * shaped by their tangents; a gradient evaluates colour and alpha as two separate tracks and then
 * combines them. Empty inputs have fixed results: 0 for a curve, opaque white for a gradient.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "MathTestUtil.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"

using engine::AnimationCurve;
using engine::Color;
using engine::Gradient;
using engine::GradientAlphaKey;
using engine::GradientColorKey;
using engine::GradientMode;
using engine::Keyframe;
using mathtest::Near;

namespace {

TEST(AnimationCurve, HermiteMatchesHandComputedValues) {
  // Keys (0, 0, out 1) and (2, 4, in 3), segment length 2. With u = t / 2 and
  // h00 = 2u^3 - 3u^2 + 1, h10 = u^3 - 2u^2 + u, h01 = -2u^3 + 3u^2, h11 = u^3 - u^2:
  //   t = 0.5: u = 0.25 -> 0.140625*2*1 + 0.15625*4 - 0.046875*2*3 = 0.625
  //   t = 1.0: u = 0.5  -> 0.125*2*1 + 0.5*4 - 0.125*2*3 = 1.5
  //   t = 1.5: u = 0.75 -> 0.046875*2*1 + 0.84375*4 - 0.140625*2*3 = 2.625
  const AnimationCurve curve{Keyframe(0, 0, 0, 1), Keyframe(2, 4, 3, 0)};
  EXPECT_NEAR(curve.Evaluate(0.5f), 0.625f, 1e-6f);
  EXPECT_NEAR(curve.Evaluate(1.0f), 1.5f, 1e-6f);
  EXPECT_NEAR(curve.Evaluate(1.5f), 2.625f, 1e-6f);
  // At a key the result must be the key's value exactly, hence no tolerance here.
  EXPECT_EQ(curve.Evaluate(0.0f), 0.0f);
  EXPECT_EQ(curve.Evaluate(2.0f), 4.0f);
}

TEST(AnimationCurve, UsesTheTangentsOfTheKeysAroundEachSegment) {
  // Three keys; the middle key's in tangent shapes the left segment, its out tangent the right.
  const AnimationCurve curve{Keyframe(0, 0, 0, 0), Keyframe(1, 1, 2, -2), Keyframe(3, 1, 0, 0)};
  // Left segment, u = 0.5, length 1: 0.5*1 + (-0.125)*1*2 = 0.25.
  EXPECT_NEAR(curve.Evaluate(0.5f), 0.25f, 1e-6f);
  // Right segment, u = 0.5, length 2: 0.5*1 + 0.125*2*(-2) + 0.5*1 = 0.5.
  EXPECT_NEAR(curve.Evaluate(2.0f), 0.5f, 1e-6f);
}

TEST(AnimationCurve, ClampsOutsideAndHandlesEmptyAndSingleKey) {
  // The arguments are start time, start value, end time and end value. Time 1.5 is a quarter of
  // the way from 1 to 3, giving 10 + 0.25 * 10 = 12.5.
  const AnimationCurve curve = AnimationCurve::Linear(1, 10, 3, 20);
  EXPECT_EQ(curve.Evaluate(-5.0f), 10.0f);
  EXPECT_EQ(curve.Evaluate(99.0f), 20.0f);
  EXPECT_NEAR(curve.Evaluate(1.5f), 12.5f, 1e-5f);
  EXPECT_EQ(curve.LastKeyTime(), 3.0f);
  EXPECT_EQ(AnimationCurve().Evaluate(1.0f), 0.0f);
  EXPECT_EQ(AnimationCurve().LastKeyTime(), 0.0f);
  const AnimationCurve single{Keyframe(2, 7)};
  EXPECT_EQ(single.Evaluate(-1.0f), 7.0f);
  EXPECT_EQ(single.Evaluate(5.0f), 7.0f);
  // Both ends fall on time 1 and key times are unique, so only one key remains.
  EXPECT_EQ(AnimationCurve::Linear(1, 3, 1, 9).length(), 1);
}

TEST(AnimationCurve, PresetShapes) {
  // Both tangents are flat, which reduces the cubic to 3u^2 - 2u^3.
  const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
  EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f);  // 3u^2 - 2u^3
  const AnimationCurve fade = AnimationCurve::EaseInOut(0, 0, 2, 1);
  // Time 1.5 of 2 is u = 0.75: 3 * 0.5625 - 2 * 0.421875 = 0.84375.
  EXPECT_NEAR(fade.Evaluate(1.5f), 0.84375f, 1e-6f);
  const AnimationCurve flat = AnimationCurve::Constant(0, 5, 3);
  EXPECT_EQ(flat.Evaluate(2.5f), 3.0f);
}

// The segment holds the left value right up to the next key. Infinity cannot go through the cubic
// itself, which would give infinite or NaN results, so this case needs its own handling.
TEST(AnimationCurve, InfiniteTangentMakesAStep) {
  const float inf = std::numeric_limits<float>::infinity();
  const AnimationCurve steps{Keyframe(0, 1, 0, inf), Keyframe(1, 5, inf, 0)};
  EXPECT_EQ(steps.Evaluate(0.99f), 1.0f);
  EXPECT_EQ(steps.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurve, KeysStaySortedAndTimesUnique) {
  AnimationCurve curve{Keyframe(2, 20), Keyframe(0, 0), Keyframe(2, 99)};
  ASSERT_EQ(curve.length(), 2);
  EXPECT_EQ(curve.keys()[1].value, 20.0f);  // the first of two keys at one time wins
  // AddKey returns the index where the key landed, or -1 when that time is already taken, in which
  // case the old key stays.
  EXPECT_EQ(curve.AddKey(1, 10), 1);
  EXPECT_EQ(curve.AddKey(1, 11), -1);
  // The earliest time goes in front, so every later key moves up one index.
  EXPECT_EQ(curve.AddKey(-1, -10), 0);
  std::vector<float> times;
  for (const Keyframe& k : curve.keys()) times.push_back(k.time);
  EXPECT_EQ(times, (std::vector<float>{-1, 0, 1, 2}));
  curve.RemoveKey(0);
  // An index out of range is ignored: four keys less the one removed above leaves three.
  curve.RemoveKey(17);
  EXPECT_EQ(curve.length(), 3);
  // The key at time 1 still has value 10, which confirms that the rejected 11 changed nothing.
  EXPECT_EQ(curve, (AnimationCurve{Keyframe(0, 0), Keyframe(1, 10), Keyframe(2, 20)}));
  EXPECT_FALSE(curve == AnimationCurve::Linear(0, 0, 2, 20));
}

// Red fades to blue over 0 to 1 while alpha falls from 1 to 0. The colour keys are passed in
// reverse order on purpose, so that users of this gradient also depend on the sorting.
Gradient RedToBlueFading() {
  Gradient g;
  const GradientColorKey colors[] = {{Color::blue(), 1.0f}, {Color::red(), 0.0f}};
  const GradientAlphaKey alphas[] = {{1.0f, 0.0f}, {0.0f, 1.0f}};
  g.SetKeys(colors, alphas);
  return g;
}

TEST(Gradient, BlendsPiecewiseLinearAndClamps) {
  const Gradient g = RedToBlueFading();
  EXPECT_EQ(g.colorKeys().front().time, 0.0f);  // sorted on SetKeys
  EXPECT_TRUE(Near(g.Evaluate(0.5f), Color(0.5f, 0, 0.5f, 0.5f)));
  // A quarter of the way along: 0.75 red, 0.25 blue and alpha 0.75.
  EXPECT_TRUE(Near(g.Evaluate(0.25f), Color(0.75f, 0, 0.25f, 0.75f)));
  EXPECT_EQ(g.Evaluate(-1.0f), Color(1, 0, 0, 1));
  EXPECT_EQ(g.Evaluate(2.0f), Color(0, 0, 1, 0));

  // Keys away from the ends hold their colour out to the ends.
  Gradient inner;
  const GradientColorKey colors[] = {
      {Color::white(), 0.2f}, {Color::black(), 0.6f}, {Color::green(), 0.8f}};
  // With no alpha keys the result is opaque throughout.
  inner.SetKeys(colors, {});
  EXPECT_EQ(inner.Evaluate(0.0f), Color::white());
  // 0.4 is halfway between the keys at 0.2 and 0.6; 0.7 below is halfway between 0.6 and 0.8.
  EXPECT_TRUE(Near(inner.Evaluate(0.4f), Color(0.5f, 0.5f, 0.5f, 1)));
  EXPECT_TRUE(Near(inner.Evaluate(0.7f), Color(0, 0.5f, 0, 1)));
  EXPECT_EQ(inner.Evaluate(1.0f), Color::green());
}

TEST(Gradient, FixedModeTakesTheFirstKeyAtOrAfterTheTime) {
  Gradient g;
  g.mode = GradientMode::Fixed;
  const GradientColorKey colors[] = {
      {Color::red(), 0.0f}, {Color::green(), 0.5f}, {Color::blue(), 1.0f}};
  const GradientAlphaKey alphas[] = {{0.2f, 0.3f}, {0.9f, 0.7f}};
  // Colour and alpha pick their keys independently. At 0.5 the colour key at 0.5 still applies,
  // giving green, while the next alpha key is the one at 0.7, giving 0.9.
  g.SetKeys(colors, alphas);
  EXPECT_EQ(g.Evaluate(0.0f), Color(1, 0, 0, 0.2f));
  EXPECT_EQ(g.Evaluate(0.25f), Color(0, 1, 0, 0.2f));
  EXPECT_EQ(g.Evaluate(0.5f), Color(0, 1, 0, 0.9f));
  EXPECT_EQ(g.Evaluate(0.51f), Color(0, 0, 1, 0.9f));
  // Beyond the last key of a track, that last key is used.
  EXPECT_EQ(g.Evaluate(1.5f), Color(0, 0, 1, 0.9f));
}

TEST(Gradient, EmptyKeysMeanWhiteAndOpaque) {
  EXPECT_EQ(Gradient().Evaluate(0.3f), Color::white());
  Gradient onlyAlpha;
  const GradientAlphaKey alphas[] = {{0.0f, 0.0f}, {1.0f, 1.0f}};
  onlyAlpha.SetKeys({}, alphas);
  EXPECT_TRUE(Near(onlyAlpha.Evaluate(0.5f), Color(1, 1, 1, 0.5f)));
  // A colour key's own alpha never leaks into the result.
  Gradient onlyColor;
  const GradientColorKey colors[] = {{Color(1, 0, 0, 0), 0.0f}};
  onlyColor.SetKeys(colors, {});
  EXPECT_EQ(onlyColor.Evaluate(0.5f), Color(1, 0, 0, 1));
}

}  // namespace
