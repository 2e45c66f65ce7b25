/*
 * Steps rigid bodies at 0.02 s and compares velocity and position with values worked out from the
 * equations of motion. A test places a body through a shared helper, sets velocity, forces or
 * limits, ticks the engine and reads the state back. Forces gather until the next Tick and are
 * spent by it, so checks on their effect come after a step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestKit.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsWorld.h"

using engine::Engine;
using engine::ForceMode;
using engine::GameObject;
using engine::Rigidbody;
using engine::Vector3;
using kvtest::MakeObject;

namespace {

// The body has no collider, so nothing can touch it, and it is dynamic unless a test makes it
// kinematic. Tests that measure forces alone turn gravity off.
Rigidbody& Body(Vector3 at, bool gravity = true) {
  GameObject& go = MakeObject("Body", at);
  auto& rb = go.AddComponent<Rigidbody>();
  rb.SetUseGravity(gravity);
  return rb;
}

TEST(RigidbodyMotion, FlightFollowsTheBallisticCurve) {
  Engine engine;
  Rigidbody& rb = Body(Vector3(0, 10, 0));
  rb.SetVelocity(Vector3(1, 5, 0));
  // Fifty steps make one second. Updating once per step misses the true curve by about g · t · dt
  // / 2 = 0.098, which the 0.15 allowance below covers; velocity gathers no such error and is held
  // to 1e-3.
  for (int i = 0; i < 50; ++i) engine.Tick(0.02f);
  const Vector3 p = rb.position();
  EXPECT_NEAR(p.x, 1.0f, 1e-4f);
  // 10 + 5 t - g t² / 2 at t = 1, within the error of one step's worth of gravity.
  EXPECT_NEAR(p.y, 10.0f + 5.0f - 0.5f * 9.81f, 0.15f);
  EXPECT_NEAR(rb.velocity().y, 5.0f - 9.81f, 1e-3f);
}

// No ground object is made: the sphere, radius 0.5, must come to rest with its centre at y 0.5, on
// a ground the world supplies at height 0.
TEST(RigidbodyMotion, BouncesOnTheGroundAndComesToRest) {
  Engine engine;
  Rigidbody& rb = Body(Vector3(0, 3, 0));
  rb.gameObject().AddComponent<engine::SphereCollider>();  // radius 0.5
  bool wentUp = false;
  float lowest = 10.0f;
  for (int i = 0; i < 400; ++i) {
    engine.Tick(0.02f);
    lowest = std::min(lowest, rb.position().y);
    if (rb.velocity().y > 0.5f) wentUp = true;
  }
  EXPECT_TRUE(wentUp);
  EXPECT_GE(lowest, 0.5f - 1e-4f);  // never sinks into the ground
  EXPECT_TRUE(rb.IsSleeping());
  EXPECT_NEAR(rb.position().y, 0.5f, 1e-3f);
  rb.AddForce(Vector3(0, 500, 0));
  // The force wakes the body when it is applied, before any step runs.
  EXPECT_FALSE(rb.IsSleeping());
  engine.Tick(0.02f);
  EXPECT_GT(rb.position().y, 0.5f);
}

TEST(RigidbodyMotion, KinematicBodiesStayWhereTheGamePutsThem) {
  Engine engine;
  Rigidbody& rb = Body(Vector3(0, 5, 0));
  rb.SetVelocity(Vector3(3, 0, 0));
  rb.SetIsKinematic(true);
  // Becoming kinematic drops the velocity the body had.
  EXPECT_EQ(rb.velocity(), Vector3::zero());
  rb.AddForce(Vector3(0, 100, 0), ForceMode::VelocityChange);
  engine.Tick(0.02f);
  EXPECT_EQ(rb.position(), Vector3(0, 5, 0));
  // A velocity given while kinematic must not surface when the body turns dynamic.
  rb.SetVelocity(Vector3(3, 0, 0));
  rb.SetIsKinematic(false);  // thrown: starts from rest
  EXPECT_EQ(rb.velocity(), Vector3::zero());
}

TEST(RigidbodyForces, ModesScaleByMassAndStep) {
  struct Case {
    ForceMode mode;
    float expectedSpeed;  // after one 0.02 s step, mass 2, force 10
  };
  const Case cases[] = {
      {ForceMode::Force, 10.0f / 2.0f * 0.02f},
      {ForceMode::Acceleration, 10.0f * 0.02f},
      {ForceMode::Impulse, 10.0f / 2.0f},
      {ForceMode::VelocityChange, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Engine engine;
    Rigidbody& rb = Body(Vector3(0, 5, 0), false);
    rb.SetMass(2.0f);
    rb.AddForce(Vector3(10, 0, 0), c.mode);
    engine.Tick(0.02f);
    EXPECT_NEAR(rb.velocity().x, c.expectedSpeed, 1e-5f);
    // A second step without a new force leaves the speed as it was: the force was cleared after
    // use, and neither gravity nor drag acts here.
    engine.Tick(0.02f);
    EXPECT_NEAR(rb.velocity().x, c.expectedSpeed, 1e-5f);  // forces last one step
  }
}

// Strength is 100 · (1 - distance / radius): at 10 of 20 that gives 50. The upwards modifier
// lowers the centre for the direction alone, so the last case pushes along (5, 22) while its
// falloff still uses the true distance sqrt(125). A radius of 0 switches the falloff off.
TEST(RigidbodyForces, ExplosionPushesAwayWithLinearFalloff) {
  struct Case {
    const char* name;
    Vector3 body;
    float radius;
    float upwardsModifier;
    Vector3 expected;  // velocity change from an impulse of 100 at the origin, mass 1
  };
  const std::vector<Case> cases = {
      {"part way out", {5, 10, 0}, 20, 0,
       Vector3(1, 2, 0).normalized() * (100.0f * (1.0f - std::sqrt(125.0f) / 20.0f))},
      {"on the axis", {0, 10, 0}, 20, 0, {0, 50, 0}},
      {"beyond the radius", {0, 21, 0}, 20, 0, {0, 0, 0}},
      {"no radius: full force anywhere", {0, 40, 0}, 0, 0, {0, 100, 0}},
      {"centre moved down lifts the body", {5, 10, 0}, 15, 12,
       Vector3(5, 22, 0).normalized() * (100.0f * (1.0f - std::sqrt(125.0f) / 15.0f))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    Rigidbody& rb = Body(c.body, false);
    rb.AddExplosionForce(100.0f, Vector3(0, 0, 0), c.radius, c.upwardsModifier, ForceMode::Impulse);
    engine.Tick(0.02f);
    EXPECT_NEAR(rb.velocity().x, c.expected.x, 1e-3f);
    EXPECT_NEAR(rb.velocity().y, c.expected.y, 1e-3f);
    EXPECT_NEAR(rb.velocity().z, c.expected.z, 1e-3f);
  }
}

TEST(RigidbodyForces, DefaultExplosionIsAForceOverOneStep) {
  Engine engine;
  Rigidbody& rb = Body(Vector3(0, 10, 5), false);
  // The throw of a tray: 1500 from 5 below and 1 behind, radius 20, upward modifier 1.1.
  rb.AddExplosionForce(1500.0f, Vector3(0, 5, 4), 20.0f, 1.1f);
  engine.Tick(0.02f);
  const Vector3 offset = Vector3(0, 10, 5) - Vector3(0, 5, 4);
  const Vector3 direction = (Vector3(0, 10, 5) - Vector3(0, 5 - 1.1f, 4)).normalized();
  // With mass 1 the speed gained is force times step. The offset is 5.099 long, so 1500 · 0.745 ·
  // 0.02 is about 22.35, nearly all of it upward.
  const Vector3 expected = direction * (1500.0f * (1.0f - offset.magnitude() / 20.0f) * 0.02f);
  EXPECT_NEAR(rb.velocity().y, expected.y, 1e-3f);
  EXPECT_NEAR(rb.velocity().z, expected.z, 1e-3f);
  EXPECT_GT(rb.velocity().y, rb.velocity().z);  // the modifier tips the push upward
}

TEST(RigidbodyMotion, ConstraintsAndDrag) {
  Engine engine;
  Rigidbody& frozen = Body(Vector3(0, 5, 0));
  frozen.SetConstraints(engine::kFreezePositionY | engine::kFreezeRotation);
  frozen.SetVelocity(Vector3(1, 0, 0));
  frozen.SetAngularVelocity(Vector3(0, 3, 0));
  Rigidbody& dragged = Body(Vector3(10, 5, 0), false);
  dragged.SetDrag(10.0f);
  dragged.SetVelocity(Vector3(4, 0, 0));
  for (int i = 0; i < 10; ++i) engine.Tick(0.02f);
  EXPECT_NEAR(frozen.position().y, 5.0f, 1e-5f);
  EXPECT_NEAR(frozen.position().x, 0.2f, 1e-4f);
  EXPECT_EQ(frozen.rotation(), engine::Quaternion::identity());
  // Drag scales velocity by 1 - 10 · 0.02 = 0.8 in each step, so ten steps leave about 0.43 of the
  // initial 4. An exponential decay would give 0.54 and fail.
  EXPECT_NEAR(dragged.velocity().x, 4.0f * std::pow(0.8f, 10.0f), 1e-4f);
}

TEST(RigidbodyMotion, SpinsAboutItsAngularVelocity) {
  Engine engine;
  Rigidbody& rb = Body(Vector3(0, 5, 0), false);
  // Any angular drag would leave the turn short of 90 degrees.
  rb.SetAngularDrag(0.0f);
  rb.SetAngularVelocity(Vector3(0, engine::Mathf::PI / 2.0f, 0));  // a quarter turn per second
  for (int i = 0; i < 50; ++i) engine.Tick(0.02f);
  // After one second the quarter turn about y has carried forward from +z to +x.
  const Vector3 forward = rb.rotation() * Vector3::forward();
  EXPECT_NEAR(forward.x, 1.0f, 1e-3f);
  EXPECT_NEAR(forward.z, 0.0f, 1e-3f);
}

}  // namespace
