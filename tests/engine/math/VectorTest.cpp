/*
 * Exercises the two, three and four component vectors with small inputs whose results can be
 * worked out by hand. The cases fix the conventions other code relies on: left-handed axes, angles
 * in degrees, and the sign of a turn. They also cover the degenerate inputs, such as zero vectors,
 * opposite directions, zero time steps and bad indices. Exact equality is used where a function
 * should return an input or a constant untouched, and a tolerance where it computes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"
#include "engine/core/Errors.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using mathtest::Near;

namespace {

// Each product follows the cycle right, up, forward; swapping the operands would negate the
// result.
TEST(Vector3, CrossFollowsTheLeftHandedAxes) {
  EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
  EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
  EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up());
}

TEST(Vector3, AnglesAreDegreesAndAccurateWhenNearlyParallel) {
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::right(), Vector3::up()), 90.0f);
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::right(), Vector3::left()), 180.0f);
  // A zero vector has no direction, and the angle is defined as 0 instead of NaN.
  EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0.0f);
  // acos(dot) would round this to 0 or 0.02 degrees; the true angle is atan(1e-4).
  EXPECT_NEAR(Vector3::Angle({1.0f, 0.0f, 0.0f}, {1.0f, 1e-4f, 0.0f}), 0.0057296f, 1e-6f);
  // Same sense as AngleAxis: forward to right about up is +90.
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f);
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.0f);
  // In two dimensions the positive sense runs from right to up, which is counterclockwise with y
  // pointing up.
  EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f);
  EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::up(), Vector2::right()), -90.0f);
}

TEST(Vector3, ProjectionsAndReflection) {
  // The axis need not be unit length: dot 2 over squared length 4 gives 0.5, and 0.5 * (0, 2, 0) =
  // (0, 1, 0).
  EXPECT_TRUE(Near(Vector3::Project({1, 1, 0}, {0, 2, 0}), Vector3{0, 1, 0}));
  EXPECT_TRUE(Near(Vector3::ProjectOnPlane({1, 1, 0}, {0, 2, 0}), Vector3{1, 0, 0}));
  EXPECT_EQ(Vector3::Project({1, 1, 0}, Vector3::zero()), Vector3::zero());
  EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::up()), Vector3{1, 1, 0}));
}

TEST(Vector3, MoveTowardsAndClampMagnitudeNeverOvershoot) {
  EXPECT_TRUE(Near(Vector3::MoveTowards(Vector3::zero(), {10, 0, 0}, 3.0f), Vector3{3, 0, 0}));
  // Only 1 unit remains and the step is 3, so the target itself comes back, exactly.
  EXPECT_EQ(Vector3::MoveTowards({9, 0, 0}, {10, 0, 0}, 3.0f), (Vector3{10, 0, 0}));
  EXPECT_TRUE(Near(Vector3::ClampMagnitude({3, 4, 0}, 1.0f), Vector3{0.6f, 0.8f, 0}));
  // Length 0.5 is under the limit, so the vector must come back unchanged, not rescaled.
  EXPECT_EQ(Vector3::ClampMagnitude({0.3f, 0.4f, 0}, 1.0f), (Vector3{0.3f, 0.4f, 0}));
  EXPECT_TRUE(Near(Vector2::MoveTowards({0, 0}, {0, 10}, 4.0f), Vector2{0, 4}));
}

TEST(Vector3, NormalizedIsZeroForTinyVectors) {
  // Below a small length the direction is treated as meaningless, and the result is zero instead
  // of a unit vector.
  EXPECT_EQ((Vector3{1e-6f, 0, 0}).normalized(), Vector3::zero());
  EXPECT_TRUE(Near((Vector3{0, 3, 4}).normalized(), Vector3{0, 0.6f, 0.8f}));
  Vector3 v{0, 0, 5};
  v.Normalize();
  EXPECT_EQ(v, Vector3::forward());
}

TEST(Vector3, RotateTowardsTurnsByDegreesAndStepsTheLength) {
  const float s = std::sqrt(0.5f);
  EXPECT_TRUE(Near(Vector3::RotateTowards(Vector3::forward(), Vector3::right(), 45.0f, 0.0f),
                   Vector3{s, 0, s}));
  // Angle and length move independently: the full 90 degrees are turned, while the length goes
  // from 2 towards 4 by at most 1, giving 3.
  EXPECT_TRUE(Near(Vector3::RotateTowards(Vector3::forward() * 2.0f, Vector3::right() * 4.0f,
                                          90.0f, 1.0f),
                   Vector3{3, 0, 0}));
  // Never past the target direction.
  EXPECT_TRUE(Near(Vector3::RotateTowards(Vector3::forward(), Vector3::right(), 500.0f, 0.0f),
                   Vector3::right()));
  // Opposite vectors: the turn goes through some perpendicular direction.
  const Vector3 half = Vector3::RotateTowards(Vector3::forward(), Vector3::back(), 90.0f, 0.0f);
  // Many perpendicular directions are valid here, so only the angle and the length are checked.
  EXPECT_NEAR(Vector3::Angle(half, Vector3::forward()), 90.0f, 1e-3f);
  EXPECT_NEAR(half.magnitude(), 1.0f, 1e-5f);
  // A negative step turns away, but stops when pointing straight away.
  const Vector3 away = Vector3::RotateTowards(Vector3::forward(), Vector3::right(), -500.0f, 0.0f);
  EXPECT_TRUE(Near(away, Vector3::left(), 1e-4f));
}

TEST(Vector3, SmoothDampSettlesOnTarget) {
  Vector3 position;
  Vector3 velocity;
  const Vector3 target{4, -2, 8};
  for (int frame = 0; frame < 240; ++frame) {
    // The velocity is passed by reference and carries over between frames, so the same variable
    // must be reused. 240 frames are 4 seconds, or 16 smoothing times.
    position = Vector3::SmoothDamp(position, target, velocity, 0.25f, Mathf::Infinity, 1.0f / 60.0f);
  }
  EXPECT_TRUE(Near(position, target, 1e-3f));
  // A copy, because the call may write to its velocity argument; a zero time step must leave both
  // position and velocity as they were.
  Vector3 still = velocity;
  EXPECT_EQ(Vector3::SmoothDamp(position, target, still, 0.25f, Mathf::Infinity, 0.0f), position);
  EXPECT_EQ(still, velocity);

  // Capped at 1 unit per second, measured along the path.
  Vector2 p2;
  Vector2 v2;
  for (int frame = 0; frame < 120; ++frame) {
    const Vector2 next = Vector2::SmoothDamp(p2, {3, 3}, v2, 0.25f, 1.0f, 1.0f / 60.0f);
    EXPECT_LE(Vector2::Distance(next, p2), 1.0f / 60.0f + 1e-4f);
    p2 = next;
  }
  // The target is about 4.24 away and 2 seconds at 1 unit per second cover at most 2, so passing
  // 1.5 shows that the cap slows the motion without stalling it.
  EXPECT_GT(p2.magnitude(), 1.5f);
}

TEST(Vector, IndexingAndConversions) {
  Vector3 v{1, 2, 3};
  v[2] = 7;
  EXPECT_EQ(v.z, 7.0f);
  EXPECT_EQ(v[0], 1.0f);
  EXPECT_THROW(v[3], engine::IndexOutOfRangeException);
  EXPECT_THROW((Vector2{}[-1]), engine::IndexOutOfRangeException);
  EXPECT_THROW((Vector4{}[4]), engine::IndexOutOfRangeException);
  // The implicit conversion fills z with 0.
  const Vector3 from2 = Vector2{5, 6};
  EXPECT_EQ(from2, (Vector3{5, 6, 0}));
  EXPECT_EQ(v.xy(), (Vector2{1, 2}));
  EXPECT_EQ(Vector2(1, 2) * Vector2(3, 4), Vector2(3, 8));
  EXPECT_EQ(Vector4::Dot({1, 2, 3, 4}, {1, 1, 1, 1}), 10.0f);
  EXPECT_EQ(Vector4::Lerp({0, 0, 0, 0}, {2, 4, 6, 8}, 0.5f), (Vector4{1, 2, 3, 4}));
}

}  // namespace
