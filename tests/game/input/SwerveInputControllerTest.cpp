#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/input/BasicInputManager.h"
#include "game/input/HorizontalRotateSwerveInputController.h"
#include "game/input/HorizontalSwerveInputController.h"
#include "game/monetization/PublisherExtension.h"
#include "sdk/remote/RemoteConfig.h"
#include "support/GameTestContext.h"

namespace {

using Game::GenericSystems::MonetizationSystems::PublisherExtension;
using KelvorCore::Scripts::BasicInputManager;
using KelvorCore::Scripts::HorizontalRotateSwerveInputController;
using KelvorCore::Scripts::HorizontalSwerveInputController;
using KelvorCore::Scripts::TouchEventArgs;

constexpr int kWallLayer = 9;

// A remote package that knows one float key.
class OneFloatRemote : public sdk::RemoteConfig {
 public:
  OneFloatRemote(std::string key, float value) : _key(std::move(key)), _value(value) {}
  bool IsFetched() const override { return true; }
  int32_t GetInt(std::string_view, int32_t d) override { return d; }
  int64_t GetLong(std::string_view, int64_t d) override { return d; }
  float GetFloat(std::string_view key, float d) override { return key == _key ? _value : d; }
  bool GetBool(std::string_view, bool d) override { return d; }
  std::string GetString(std::string_view, std::string_view d) override { return std::string(d); }

 private:
  std::string _key;
  float _value;
};

// A runner on a track of bound 3.2, steered at 0.01 units per pixel; the speed step is
// 0.02 s x swerveSpeed.
class SwerveTest : public ::testing::Test {
 protected:
  kvtest::GameTestContext context;
  engine::GameObject& holder = engine::GameObject::Create("Holder");
  engine::GameObject& runner = engine::GameObject::Create("Runner", &holder.transform());
  HorizontalSwerveInputController& swerve = engine::GameObject::Create("Steering")
                                                .AddComponent<HorizontalSwerveInputController>();

  void SetUp() override {
    swerve.swerveSpeed = 1000.0f;
    swerve.minDistanceToMove = 0.01f;
    swerve.minSwerveDistance = 2.0f;
    swerve.xBound = 3.2f;
    swerve.hitLayerMask = engine::LayerMask::FromBits(1u << kWallLayer);
    swerve.targetTransform = &runner.transform();
    swerve.castRoot = &runner.transform();
  }

  float X() const { return runner.transform().localPosition().x; }
  void PlaceAt(float x) { runner.transform().SetLocalPosition({x, 0.0f, 0.0f}); }
  void Drag(engine::Vector2 from, engine::Vector2 to) {
    swerve.StartTouch(from);
    swerve.PerformingTouch(to);
  }
};

TEST_F(SwerveTest, SlowDragsAccumulateUntilTheyReachTheThreshold) {
  swerve.minSwerveDistance = 10.0f;
  swerve.StartTouch({100, 500});
  swerve.PerformingTouch({104, 500});
  swerve.PerformingTouch({108, 500});
  EXPECT_FLOAT_EQ(X(), 0.0f);
  swerve.PerformingTouch({112, 500});
  EXPECT_NEAR(X(), 12 * 0.01f, 1e-5f);
  // The reference point moved with the accepted move.
  swerve.PerformingTouch({116, 500});
  EXPECT_NEAR(X(), 12 * 0.01f, 1e-5f);
}

TEST_F(SwerveTest, OneMoveGoesAtMostThePhysicsStepTimesTheSpeed) {
  swerve.swerveSpeed = 5.0f;  // 0.1 units per move
  Drag({100, 500}, {200, 500});
  EXPECT_NEAR(X(), 0.1f, 1e-5f);
  swerve.PerformingTouch({150, 500});
  EXPECT_NEAR(X(), 0.0f, 1e-5f);
}

TEST_F(SwerveTest, TheTargetStaysWithinTheBound) {
  PlaceAt(3.2f);
  Drag({100, 500}, {200, 500});
  EXPECT_FLOAT_EQ(X(), 3.2f);
  swerve.PerformingTouch({150, 500});
  EXPECT_NEAR(X(), 2.7f, 1e-5f);
  // An overshoot stops at the bound, on either side.
  PlaceAt(3.15f);
  swerve.PerformingTouch({250, 500});
  EXPECT_FLOAT_EQ(X(), 3.2f);
  PlaceAt(-3.0f);
  swerve.PerformingTouch({150, 500});
  EXPECT_FLOAT_EQ(X(), -3.2f);
}

TEST(SwerveWallTest, WallsBlockTheirSideAndTheLeftWallWinsWhenBothAreThere) {
  struct Case {
    const char* name;
    std::optional<float> leftWall, rightWall;
    float afterRight, afterLeft;  // x after a 50-pixel drag each way from 0
  };
  const Case cases[] = {
      {"no wall", std::nullopt, std::nullopt, 0.5f, -0.5f},
      {"wall on the left", -0.3f, std::nullopt, 0.5f, 0.0f},
      {"wall on the right", std::nullopt, 0.3f, 0.0f, -0.5f},
      {"walls on both sides", -0.3f, 0.3f, 0.5f, 0.0f},
  };
  auto addWall = [](float x) {
    engine::GameObject& wall = engine::GameObject::Create("Wall");
    wall.SetLayer(kWallLayer);
    wall.transform().SetPosition({x, 0.0f, 0.0f});
    wall.AddComponent<engine::BoxCollider>().SetSize({0.2f, 2.0f, 2.0f});
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kvtest::GameTestContext world;
    world.engine().GetOrAddService<engine::PhysicsWorld>();
    engine::GameObject& target = engine::GameObject::Create("Runner");
    auto& steering = engine::GameObject::Create("Steering").AddComponent<HorizontalSwerveInputController>();
    steering.swerveSpeed = 1000.0f;
    steering.minDistanceToMove = 0.01f;
    steering.xBound = 3.2f;
    steering.hitLayerMask = engine::LayerMask::FromBits(1u << kWallLayer);
    steering.targetTransform = &target.transform();
    steering.castRoot = &target.transform();
    if (c.leftWall) addWall(*c.leftWall);
    if (c.rightWall) addWall(*c.rightWall);
    world.Step(3);

    steering.StartTouch({500, 500});
    steering.PerformingTouch({550, 500});
    EXPECT_NEAR(target.transform().localPosition().x, c.afterRight, 1e-5f);
    target.transform().SetLocalPosition({0, 0, 0});
    steering.PerformingTouch({500, 500});
    EXPECT_NEAR(target.transform().localPosition().x, c.afterLeft, 1e-5f);
  }
}

TEST_F(SwerveTest, DirectionComesFromTheHorizontalComponentAndTheStepFromTheWholeDistance) {
  // 100 pixels mostly downward with one pixel to the right.
  Drag({100, 500}, {101, 400});
  EXPECT_NEAR(X(), engine::Vector2::Distance({100, 500}, {101, 400}) * 0.01f, 1e-5f);
  PlaceAt(0.0f);
  swerve.PerformingTouch({101, 300});  // straight down
  EXPECT_FLOAT_EQ(X(), 0.0f);
}

TEST_F(SwerveTest, DisabledSteeringIgnoresTouches) {
  swerve.SetDisableInput(true);
  Drag({100, 500}, {200, 500});
  EXPECT_FLOAT_EQ(X(), 0.0f);
  EXPECT_FALSE(swerve.TouchStarted());
  swerve.SetDisableInput(false);
  Drag({100, 500}, {150, 500});
  EXPECT_NEAR(X(), 0.5f, 1e-5f);
}

TEST_F(SwerveTest, ADragOnTheScreenSteersThroughTheBasicInputManager) {
  engine::GameObject::Create("Input").AddComponent<BasicInputManager>();
  context.Step();  // the controller starts and subscribes
  context.TouchDown(0, {500, 700});
  context.Step();
  context.TouchMove(0, {530, 700});
  context.Step();
  EXPECT_NEAR(X(), 0.3f, 1e-5f);
  context.TouchUp(0, {530, 700});
  context.Step();
  EXPECT_TRUE(swerve.TouchStarted());
}

// The same drag (200 pixels to the right in 0.2 s) on the shipped steering values, however many
// frames a phone draws in that time: a slow frame takes what the finger travelled in it, as far
// as the speed goes in that frame, so the runner ends where the finger put it.
TEST(SwerveFrameRateTest, ADragSteersAsFarInSlowFramesAsInFastOnes) {
  for (const int fps : {120, 60, 30, 10, 5}) {
    SCOPED_TRACE(std::to_string(fps) + " frames a second");
    kvtest::GameTestOptions options;
    options.frameSeconds = 1.0f / static_cast<float>(fps);
    kvtest::GameTestContext world(options);
    engine::GameObject& target = engine::GameObject::Create("Runner");
    engine::GameObject::Create("Input").AddComponent<BasicInputManager>();
    auto& steering = engine::GameObject::Create("Steering").AddComponent<HorizontalSwerveInputController>();
    steering.swerveSpeed = 15.0f;
    steering.minDistanceToMove = 0.01f;
    steering.minSwerveDistance = 1.0f;
    steering.xBound = 3.2f;
    steering.targetTransform = &target.transform();
    world.Step();  // the controller starts and subscribes
    world.TouchDown(0, {300, 700});
    world.Step();
    const int frames = std::max(1, fps / 5);
    for (int i = 1; i <= frames; ++i) {
      world.TouchMove(0, {300.0f + 200.0f * static_cast<float>(i) / static_cast<float>(frames), 700});
      world.Step();
    }
    EXPECT_NEAR(target.transform().localPosition().x, 2.0f, 1e-4f);
    world.TouchUp(0, {500, 700});
    world.Step();
  }
}

// The tap that starts a level goes down while steering is still off; when steering comes on
// under the held finger, its moves have no reference point and steer nothing.
TEST_F(SwerveTest, AFingerThatWentDownWhileSteeringWasOffSteersNothing) {
  swerve.SetDisableInput(true);
  swerve.StartTouch({500, 700});
  swerve.SetDisableInput(false);
  swerve.PerformingTouch({520, 700});
  EXPECT_FLOAT_EQ(X(), 0.0f);
  swerve.EndTouch({520, 700});
  Drag({500, 700}, {550, 700});
  EXPECT_NEAR(X(), 0.5f, 1e-5f);
}

TEST_F(SwerveTest, TheSteeringConstantsAreRemoteTunable) {
  OneFloatRemote remote("v1_min_distance_to_move", 0.002f);
  PublisherExtension::ResetForTests();
  PublisherExtension::SetRemoteConfigForTests(&remote);
  Drag({100, 500}, {200, 500});
  EXPECT_NEAR(X(), 100 * 0.002f, 1e-5f);
  PublisherExtension::ResetForTests();
}

TEST_F(SwerveTest, ControllersReportTheFamilyTheyDoNotListenTo) {
  EXPECT_THROW(swerve.StartTouch(runner, TouchEventArgs({0, 0}, 0)), engine::NotImplementedException);
  HorizontalRotateSwerveInputController& rotate =
      engine::GameObject::Create("Rotate").AddComponent<HorizontalRotateSwerveInputController>();
  EXPECT_THROW(rotate.PerformingTouch(engine::Vector2{0, 0}), engine::NotImplementedException);
}

// Headings between 10 (left) and 80 (right) degrees, starting at 45; a move of d pixels turns
// at most d x 0.02 s x 10 degrees.
class RotateSwerveTest : public ::testing::Test {
 protected:
  kvtest::GameTestContext context;
  engine::GameObject& target = engine::GameObject::Create("Target");
  HorizontalRotateSwerveInputController& rotate =
      engine::GameObject::Create("Rotate").AddComponent<HorizontalRotateSwerveInputController>();

  void SetUp() override {
    rotate.swerveSpeed = 10.0f;  // d x 0.2 degrees
    rotate.minSwerveDistance = 2.0f;
    rotate.leftYAngle = 10.0f;
    rotate.rightYAngle = 80.0f;
    rotate.targetTransform = &target.transform();
    target.transform().SetEulerAngles({0, 45, 0});
  }
  float Heading() const { return target.transform().eulerAngles().y; }
  void Move(float x) { rotate.PerformingTouch(target, TouchEventArgs({x, 500}, 0)); }
};

TEST_F(RotateSwerveTest, TheFirstAcceptedMoveOfATouchTurnsNothing) {
  Move(100);  // first payload
  Move(120);  // first accepted move: reference only
  EXPECT_NEAR(Heading(), 45.0f, 1e-3f);
  Move(140);
  EXPECT_NEAR(Heading(), 45.0f + 20 * 0.2f, 1e-3f);
  Move(130);
  EXPECT_NEAR(Heading(), 45.0f + 20 * 0.2f - 10 * 0.2f, 1e-3f);
}

TEST_F(RotateSwerveTest, NeverTurnsPastEitherAngle) {
  Move(100);
  Move(110);
  for (int i = 0; i < 40; ++i) Move(110.0f + 100.0f * static_cast<float>(i + 1));
  EXPECT_NEAR(Heading(), 80.0f, 1e-3f);
  for (int i = 0; i < 40; ++i) Move(4000.0f - 100.0f * static_cast<float>(i + 1));
  EXPECT_NEAR(Heading(), 10.0f, 1e-3f);
}

TEST_F(RotateSwerveTest, AnEndedTouchStartsOverAndSmallOrBlockedMovesAreNotKept) {
  Move(100);
  Move(120);
  rotate.EndTouch(target, TouchEventArgs({120, 500}, 0));
  Move(200);  // payload again
  Move(201);  // under the threshold: not kept
  Move(240);  // first accepted: reference only
  EXPECT_NEAR(Heading(), 45.0f, 1e-3f);
  rotate.SetCanRotate(false);
  Move(300);
  EXPECT_NEAR(Heading(), 45.0f, 1e-3f);
  rotate.SetCanRotate(true);
  Move(250);  // 10 pixels left of the last kept point (240)
  EXPECT_NEAR(Heading(), 45.0f + 10 * 0.2f, 1e-3f);
}

}  // namespace
