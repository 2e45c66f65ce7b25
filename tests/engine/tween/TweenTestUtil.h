/*
 * Holds what the tween tests share: a fixture that owns a live engine and advances it by hand, and
 * checks that return an AssertionResult. A test makes its tweens on the fixture's object, steps
 * time with Frames and then compares values. Time in these tests is the dt given to Tick, so
 * results do not depend on how fast the machine is.
 */
#pragma once
// A running engine with one object to tween, and tolerant comparisons that print both values.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace engine {
// Has to be in namespace engine, where argument-dependent lookup finds it both from gtest's
// printer and from the failure messages below.
inline std::ostream& operator<<(std::ostream& os, Vector3 v) {
  return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline std::ostream& operator<<(std::ostream& os, Color c) {
  return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
}  // namespace engine

namespace tweentest {

inline ::testing::AssertionResult Near(engine::Vector3 actual, engine::Vector3 expected,
                                       float eps = 1e-4f) {
  if (engine::Vector3::Approximately(actual, expected, eps)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is not within " << eps << " of " << expected;
}

inline ::testing::AssertionResult Near(engine::Color actual, engine::Color expected,
                                       float eps = 1e-4f) {
  if (engine::Color::Approximately(actual, expected, eps)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is not within " << eps << " of " << expected;
}

// Same rotation within `degrees`.
inline ::testing::AssertionResult SameRotation(engine::Quaternion actual, engine::Vector3 euler,
                                               float degrees = 0.01f) {
  // Compares the rotations, not their Euler angles, so different triples for the same turn pass,
  // such as y 350 and y -10.
  const float angle = engine::Quaternion::Angle(actual, engine::Quaternion::Euler(euler));
  // A NaN angle compares false here and so is reported as a failure.
  if (angle <= degrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotation " << actual.eulerAngles() << " is " << angle
                                       << " degrees away from " << euler;
}

// Frames of 1/8 s, exact in binary, so hand-computed times stay exact.
inline constexpr float kFrame = 0.125f;

class TweenTest : public ::testing::Test {
 protected:
  // Must stay the first member: members are initialised in this order, and Create below needs the
  // running engine. The two references do not own anything, so a test that destroys the object
  // must not use them afterwards.
  engine::Engine engine;
  engine::GameObject& object = engine::GameObject::Create("Tweened");
  engine::Transform& transform = object.transform();

  void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) engine.Tick(dt);
  }
  // Without a manager there can be no tweens, so a null result counts as 0.
  size_t ActiveTweens() {
    auto* manager = engine::tween::TweenManager::TryGet();
    return manager != nullptr ? manager->activeCount() : 0;
  }
};

}  // namespace tweentest
