// Forward motion at the 50 Hz physics step: the ramp after a stun, friction and its decay, the
// one-unit step cap.
#include <gtest/gtest.h>

#include "RunnerTestKit.h"

namespace {

class PlayerForwardMovementTest : public kvtest::RunnerTest {
 protected:
  void SetUp() override {
    RunnerTest::SetUp();
    StartRun();
  }
  // Forward travel of the holder over the next physics step, in units per second.
  float SpeedOverOneStep() {
    const float z = holder().position().z;
    context.Step();
    return (holder().position().z - z) / 0.02f;
  }
};

TEST_F(PlayerForwardMovementTest, AStunAtMinusTenPushesBackStopsAfterOneSecondAndIsAtFullSpeedAfterTwo) {
  mover().forwardSpeed = 10.0f;
  player()->StunPlayer(-10.0f);
  EXPECT_LT(SpeedOverOneStep(), -9.0f);
  context.Step(49);  // one second of steps in all
  EXPECT_NEAR(mover().currentMoveSpeed, 0.0f, 1e-3f);
  context.Step(50);
  EXPECT_NEAR(mover().currentMoveSpeed, 10.0f, 1e-3f);
  EXPECT_NEAR(SpeedOverOneStep(), 10.0f, 1e-2f);
}

TEST_F(PlayerForwardMovementTest, FrictionTakesItsShareOffAndDecaysOrStaysAsAsked) {
  struct Case {
    float percentile, backToSpeed;
    bool decays;
    float speedAtOnce, speedAfterSixTenths;
  };
  const Case cases[] = {
      {25, 5, true, 9.0f, 12.0f},   // 3 units/s off, back in 0.6 s
      {25, 1, false, 9.0f, 9.0f},   // stays
      {5, 5, true, 11.4f, 12.0f},   // the collect door's 5 %
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.percentile << " % at " << c.backToSpeed);
    mover().forwardSpeed = 12.0f;
    mover().currentMoveSpeed = 12.0f;
    player()->SetFriction(c.percentile, c.backToSpeed, c.decays);
    EXPECT_NEAR(mover().Friction(), 12.0f - c.speedAtOnce, 1e-4f);
    context.Step(30);
    EXPECT_NEAR(SpeedOverOneStep(), c.speedAfterSixTenths, 0.05f);
    player()->SetFriction(0, 5, false);
  }
}

TEST_F(PlayerForwardMovementTest, NoStepGoesFurtherThanOneUnitAndANewFrictionReplacesTheOld) {
  mover().forwardSpeed = 80.0f;
  mover().currentMoveSpeed = 80.0f;
  EXPECT_NEAR(SpeedOverOneStep(), 50.0f, 1e-3f);
  mover().forwardSpeed = 10.0f;
  mover().SetFriction(50, 0, false);
  mover().SetFriction(10, 0, false);
  EXPECT_NEAR(mover().Friction(), 1.0f, 1e-5f);
}

TEST_F(PlayerForwardMovementTest, AStopMovingTriggerHaltsTheRunnerUntilItIsStartedAgain) {
  Place("prefabs/track/StopMoving.json", {0, 0, holder().position().z + 4});
  for (int i = 0; i < 100 && mover().playerCanMoveForward; ++i) context.Step();
  EXPECT_FALSE(mover().playerCanMoveForward);
  const float z = holder().position().z;
  context.Step(10);
  EXPECT_EQ(holder().position().z, z);
  player()->PlayerHolder()->StartMoving();
  context.Step();
  EXPECT_GT(holder().position().z, z);
}

}  // namespace
