#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Ease.h"

using engine::Ease;
using engine::EaseFromName;
using engine::EaseName;
using engine::EvaluateEase;

namespace {

constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

TEST(Ease, EveryEaseRunsFromZeroToOneContinuously) {
  for (int i = 0; i < kEaseCount; ++i) {
    const auto ease = static_cast<Ease>(i);
    SCOPED_TRACE(std::string(EaseName(ease)));
    EXPECT_EQ(EvaluateEase(ease, 0.0f), 0.0f);
    EXPECT_EQ(EvaluateEase(ease, 1.0f), 1.0f);
    // The formulas themselves must meet the ends, so there is no jump just inside them (circ
    // eases are vertical at one end, hence the very small offset).
    EXPECT_NEAR(EvaluateEase(ease, 1e-6f), 0.0f, 5e-3f);
    EXPECT_NEAR(EvaluateEase(ease, 1.0f - 1e-6f), 1.0f, 5e-3f);
    // In-out eases meet in the middle.
    if (EaseName(ease).starts_with("InOut")) {
      EXPECT_NEAR(EvaluateEase(ease, 0.5f), 0.5f, 1e-3f);
    }
    // Steps of 1/1000 never jump: a discontinuous branch would show here.
    float previous = EvaluateEase(ease, 0.0f);
    for (int step = 1; step <= 1000; ++step) {
      const float value = EvaluateEase(ease, step / 1000.0f);
      EXPECT_LT(std::fabs(value - previous), 0.05f) << "at t = " << step / 1000.0f;
      previous = value;
    }
  }
}

TEST(Ease, HandValues) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  const Case cases[] = {
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::Unset, 0.5f, 0.75f},  // the default ease is OutQuad
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutQuart, 0.25f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
      {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
      {Ease::InExpo, 0.5f, 1.0f / 32.0f},
      {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
      // c3 t^3 - c1 t^2 with c1 = 1.70158, c3 = 2.70158.
      {Ease::InBack, 0.5f, 2.70158f * 0.125f - 1.70158f * 0.25f},
      {Ease::OutBounce, 0.5f, 7.5625f * (0.5f - 1.5f / 2.75f) * (0.5f - 1.5f / 2.75f) + 0.75f},
      {Ease::OutBounce, 0.2f, 7.5625f * 0.04f},
      // -2^(10t - 10) * sin((t - 1.075) * 2 pi / 0.3) at t = 0.5: 2^-5 * sin(-pi * 23 / 6 ... )
      {Ease::InElastic, 0.5f, -std::exp2(-5.0f) * std::sin((0.5f - 1.075f) * 2.0f * 3.14159265f / 0.3f)},
      {Ease::OutElastic, 0.1f, std::exp2(-1.0f) * std::sin((0.1f - 0.075f) * 2.0f * 3.14159265f / 0.3f) + 1.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f)
        << EaseName(c.ease) << "(" << c.t << ")";
  }
  // Back undershoots below zero, elastic overshoots above one: the point of those eases.
  EXPECT_LT(EvaluateEase(Ease::InBack, 0.3f), 0.0f);
  EXPECT_GT(EvaluateEase(Ease::OutElastic, 0.1f), 1.0f);
  // Out of range t is clamped.
  EXPECT_EQ(EvaluateEase(Ease::InCirc, 1.5f), 1.0f);
  EXPECT_EQ(EvaluateEase(Ease::OutBack, -0.5f), 0.0f);
}

TEST(Ease, NamesRoundTripExactly) {
  for (int i = 0; i < kEaseCount; ++i) {
    const auto ease = static_cast<Ease>(i);
    const auto parsed = EaseFromName(EaseName(ease));
    ASSERT_TRUE(parsed.has_value()) << i;
    EXPECT_EQ(*parsed, ease);
  }
  EXPECT_EQ(EaseName(Ease::OutQuad), "OutQuad");
  EXPECT_EQ(EaseName(Ease::InOutBounce), "InOutBounce");
  EXPECT_EQ(EaseFromName("InOutSine"), Ease::InOutSine);
  EXPECT_FALSE(EaseFromName("outquad").has_value());
  EXPECT_FALSE(EaseFromName("OutQuad ").has_value());
  EXPECT_FALSE(EaseFromName("").has_value());
  EXPECT_EQ(EaseName(static_cast<Ease>(200)), "");
}

}  // namespace
