#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;
using mathtest::Near;
using mathtest::SameRotation;

namespace {

// Euler angles equal modulo 360 (0 and 359.99997 are the same yaw).
::testing::AssertionResult AnglesNear(Vector3 actual, Vector3 expected, float eps) {
  if (std::fabs(Mathf::DeltaAngle(actual.x, expected.x)) <= eps &&
      std::fabs(Mathf::DeltaAngle(actual.y, expected.y)) <= eps &&
      std::fabs(Mathf::DeltaAngle(actual.z, expected.z)) <= eps) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << actual << " differs from " << expected;
}

struct RotationCase {
  Vector3 euler;
  Vector3 input;
  Vector3 expected;
};

// Derived by hand from the convention: yaw about up turns forward to right, negative pitch about
// right lifts forward to up, roll about forward turns right to up; z applies first, y last.
TEST(QuaternionEuler, KnownRotations) {
  const RotationCase cases[] = {
      {{0, 90, 0}, Vector3::forward(), Vector3::right()},
      {{0, 90, 0}, Vector3::right(), Vector3::back()},
      {{0, -90, 0}, Vector3::forward(), Vector3::left()},
      {{0, 180, 0}, Vector3::forward(), Vector3::back()},
      {{-90, 0, 0}, Vector3::forward(), Vector3::up()},
      {{90, 0, 0}, Vector3::forward(), Vector3::down()},
      {{90, 0, 0}, Vector3::up(), Vector3::forward()},
      {{0, 0, 90}, Vector3::right(), Vector3::up()},
      {{0, 0, 90}, Vector3::up(), Vector3::left()},
      // Order: pitch before yaw. Up pitches to forward, then yaws to right.
      {{90, 90, 0}, Vector3::up(), Vector3::right()},
      {{90, 90, 0}, Vector3::forward(), Vector3::down()},
      // Order: roll before yaw. Up rolls to left, then yaws to forward.
      {{0, 90, 90}, Vector3::up(), Vector3::forward()},
      // Order: roll before pitch. Right rolls to up, then pitches to forward.
      {{90, 0, 90}, Vector3::right(), Vector3::forward()},
  };
  for (const RotationCase& c : cases) {
    EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected))
        << "Euler" << c.euler << " * " << c.input;
  }
}

TEST(QuaternionEuler, MatchesTheAngleAxisComposition) {
  const Vector3 e{25, -130, 70};
  const Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::up()) *
                              Quaternion::AngleAxis(e.x, Vector3::right()) *
                              Quaternion::AngleAxis(e.z, Vector3::forward());
  EXPECT_TRUE(SameRotation(Quaternion::Euler(e), composed));
}

TEST(QuaternionEuler, RoundTripsThroughEulerAngles) {
  const float pitches[] = {-89.0f, -45.0f, 0.0f, 30.0f, 89.0f};
  const float yaws[] = {0.0f, 45.0f, 170.0f, 270.0f, 359.0f};
  const float rolls[] = {0.0f, 10.0f, 200.0f, 300.0f};
  for (float x : pitches) {
    for (float y : yaws) {
      for (float z : rolls) {
        const Quaternion q = Quaternion::Euler(x, y, z);
        const Vector3 e = q.eulerAngles();
        for (float angle : {e.x, e.y, e.z}) {
          EXPECT_GE(angle, 0.0f);
          EXPECT_LT(angle, 360.0f);
        }
        EXPECT_TRUE(AnglesNear(e, {x, y, z}, 2e-3f))
            << "Euler(" << x << ", " << y << ", " << z << ")";
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q));
      }
    }
  }
}

TEST(QuaternionEuler, GimbalLockFoldsRollIntoYaw) {
  // Looking straight down, yaw and roll turn about the same axis: y - z carries both.
  const Vector3 down = Quaternion::Euler(90, 30, 20).eulerAngles();
  EXPECT_TRUE(AnglesNear(down, {90, 10, 0}, 2e-3f));
  // Looking straight up they add.
  const Vector3 up = Quaternion::Euler(-90, 30, 20).eulerAngles();
  EXPECT_TRUE(AnglesNear(up, {270, 50, 0}, 2e-3f));
  EXPECT_GE(up.x, 0.0f);
  EXPECT_TRUE(SameRotation(Quaternion::Euler(up), Quaternion::Euler(-90, 30, 20)));
  EXPECT_EQ(Quaternion::identity().eulerAngles(), Vector3::zero());
}

TEST(Quaternion, AngleAxisRoundTripAndInverse) {
  const Quaternion q = Quaternion::AngleAxis(250.0f, {1, 2, -2});
  float angle = 0.0f;
  Vector3 axis;
  q.ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 250.0f, 1e-3f);
  EXPECT_TRUE(Near(axis, Vector3{1.0f / 3, 2.0f / 3, -2.0f / 3}));
  Quaternion::identity().ToAngleAxis(angle, axis);
  EXPECT_EQ(angle, 0.0f);
  EXPECT_EQ(axis, Vector3::right());
  EXPECT_TRUE(SameRotation(Quaternion::Inverse(q) * q, Quaternion::identity()));
  EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * Vector3{3, -1, 2}), Vector3{3, -1, 2}, 1e-4f));
  EXPECT_EQ(Quaternion::AngleAxis(90.0f, Vector3::zero()), Quaternion::identity());
}

TEST(Quaternion, EqualityMeansSameRotation) {
  const Quaternion q = Quaternion::Euler(10, 20, 30);
  EXPECT_TRUE(q == Quaternion(-q.x, -q.y, -q.z, -q.w));
  EXPECT_FALSE(q == Quaternion::Euler(10, 21, 30));
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 50, 0)), 40.0f,
              1e-3f);
}

TEST(QuaternionLookRotation, PointsForwardAlongTheDirectionWithUpKeptUp) {
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::forward()), Quaternion::identity()));
  const Vector3 dir{1, 2, 3};
  const Quaternion q = Quaternion::LookRotation(dir);
  EXPECT_TRUE(Near(q * Vector3::forward(), dir.normalized()));
  // Up stays in the plane of dir and world up, on world up's side, and x stays level.
  const Vector3 up = q * Vector3::up();
  EXPECT_GT(up.y, 0.0f);
  EXPECT_NEAR(Vector3::Dot(up, dir), 0.0f, 1e-5f);
  EXPECT_NEAR((q * Vector3::right()).y, 0.0f, 1e-5f);
  // A custom up rolls the result.
  const Quaternion rolled = Quaternion::LookRotation(Vector3::forward(), Vector3::right());
  EXPECT_TRUE(Near(rolled * Vector3::up(), Vector3::right()));
  // Forward parallel to up still points the right way; zero forward is identity.
  EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up()));
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
}

TEST(Quaternion, FromToRotationIncludingOppositeDirections) {
  EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::forward(), Vector3::up()) *
                       Vector3::forward(),
                   Vector3::up()));
  EXPECT_TRUE(Near(Quaternion::FromToRotation({2, 0, 0}, {0, 0, -5}) * Vector3::right(),
                   Vector3::back()));
  EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::forward(), Vector3::back()) *
                       Vector3::forward(),
                   Vector3::back()));
  EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::right(), Vector3::left()) *
                       Vector3::right(),
                   Vector3::left()));
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::up(), Vector3::up()), Quaternion::identity());
}

TEST(QuaternionSlerp, MidpointClampingAndShortestPath) {
  const Quaternion a = Quaternion::identity();
  const Quaternion b = Quaternion::Euler(0, 90, 0);
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 22.5f, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));
  EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0)));
  // -b is the same rotation; interpolation must still take the 45 degree way, not the 315 one.
  const Quaternion negB{-b.x, -b.y, -b.z, -b.w};
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)));
  // Nearly equal rotations take the linear path and stay unit length.
  const Quaternion near = Quaternion::Slerp(a, Quaternion::Euler(0, 0.01f, 0), 0.5f);
  EXPECT_NEAR(Quaternion::Dot(near, near), 1.0f, 1e-6f);
  EXPECT_TRUE(SameRotation(near, Quaternion::Euler(0, 0.005f, 0), 1e-4f));
}

TEST(Quaternion, RotateTowardsStepsByDegreesAndStops) {
  const Quaternion from = Quaternion::identity();
  const Quaternion to = Quaternion::Euler(0, 90, 0);
  const Quaternion step = Quaternion::RotateTowards(from, to, 30.0f);
  EXPECT_TRUE(SameRotation(step, Quaternion::Euler(0, 30, 0)));
  EXPECT_NEAR(Quaternion::Angle(from, step), 30.0f, 1e-3f);
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 100.0f), to));
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(to, to, 5.0f), to));
}

}  // namespace
