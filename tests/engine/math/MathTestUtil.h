/*
 * Gives math tests tolerant comparisons whose failures print the values involved. The stream
 * operators turn vectors, quaternions and colours into text, and the two comparison helpers use
 * them to build the message of a GoogleTest assertion result. Wrap either helper in EXPECT_TRUE or
 * ASSERT_TRUE to get that message.
 */
#pragma once
// Tolerant comparisons for math tests, printing both values on failure.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// These operators sit in the namespace of the types they print, so argument-dependent lookup finds
// them from GoogleTest's own code and from other namespaces.
inline std::ostream& operator<<(std::ostream& os, Vector2 v) {
  return os << "(" << v.x << ", " << v.y << ")";
}
inline std::ostream& operator<<(std::ostream& os, Vector3 v) {
  return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline std::ostream& operator<<(std::ostream& os, Quaternion q) {
  return os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline std::ostream& operator<<(std::ostream& os, Color c) {
  return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

}  // namespace engine

namespace mathtest {

// T needs a static Approximately taking two values and a tolerance, plus a stream operator. Both
// arguments must have the same type, or T cannot be deduced.
template <typename T>
::testing::AssertionResult Near(const T& actual, const T& expected, float eps = 1e-5f) {
  if (T::Approximately(actual, expected, eps)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is not within " << eps << " of " << expected;
}

// Same rotation (q and -q alike) within a tolerance in degrees.
inline ::testing::AssertionResult SameRotation(engine::Quaternion actual,
                                               engine::Quaternion expected,
                                               float degrees = 1e-3f) {
  const float angle = engine::Quaternion::Angle(actual, expected);
  // A NaN angle fails this comparison and so counts as a mismatch.
  if (angle <= degrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is " << angle << " degrees from " << expected;
}

}  // namespace mathtest
