/*
 * Checks how a follower closes in on a target: offset, per-axis smoothing, the choice of engine
 * step, and a share that stops part way between parent and target. Each test sets the fields,
 * moves the target or its parent, ticks the engine and compares positions. Snap is used at the end
 * of two tests to reach the goal without waiting for the smoothing.
 */
#include "engine/camera/FollowTarget.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

using engine::GameObject;
using engine::camera::FollowTarget;
using engine::camera::FollowUpdate;

TEST(FollowTargetTest, KeepsTheTargetPlusOffsetSmoothedPerAxis) {
  engine::Engine engine;
  GameObject& target = GameObject::Create("Target");
  GameObject& slot = GameObject::Create("Slot");
  slot.transform().SetPosition({9, 9, 9});
  auto& follow = slot.AddComponent<FollowTarget>();
  follow.target = engine::Ref<engine::Transform>(&target.transform());
  follow.offset = {0, 0, 1.2f};
  follow.followX = false;                // left alone
  follow.smoothTime = {0, 0, 0.5f};      // y locked, z trails
  follow.updateIn = FollowUpdate::Update;

  // After one tick y has already reached the target's 0 because its smooth time is zero, while z
  // is still on its way from 9 to 1.2.
  engine.Tick(0.02f);
  engine::Vector3 p = slot.transform().position();
  EXPECT_FLOAT_EQ(p.x, 9.0f);
  EXPECT_FLOAT_EQ(p.y, 0.0f);
  EXPECT_GT(p.z, 1.2f);
  EXPECT_LT(p.z, 9.0f);

  for (int i = 0; i < 24; ++i) engine.Tick(0.02f);  // 0.5 s in all: 1 % of the gap left
  // The starting gap is 9 - 1.2 = 7.8, so after 0.5 s about 0.078 of it should remain.
  EXPECT_NEAR(slot.transform().position().z, 1.2f + 7.8f * 0.01f, 1e-3f);

  // Snap drops the rest of the z gap but still respects followX, so x keeps its 9.
  follow.Snap();
  EXPECT_FLOAT_EQ(slot.transform().position().z, 1.2f);
  EXPECT_FLOAT_EQ(slot.transform().position().x, 9.0f);
}

TEST(FollowTargetTest, FollowsInTheChosenStepOnly) {
  engine::Engine engine;
  GameObject& target = GameObject::Create("Target");
  target.transform().SetPosition({3, 0, 0});
  for (FollowUpdate mode : {FollowUpdate::FixedUpdate, FollowUpdate::Update, FollowUpdate::LateUpdate}) {
    GameObject& object = GameObject::Create("Follower");
    auto& follow = object.AddComponent<FollowTarget>();
    follow.target = engine::Ref<engine::Transform>(&target.transform());
    follow.updateIn = mode;
    // A tick of 0.02 s holds one fixed step, so the FixedUpdate follower gets its turn within a
    // single tick just like the other two.
    engine.Tick(0.02f);
    EXPECT_FLOAT_EQ(object.transform().position().x, 3.0f);
  }
  // Without a target nothing moves.
  GameObject& lone = GameObject::Create("Lone");
  lone.transform().SetPosition({1, 2, 3});
  lone.AddComponent<FollowTarget>();
  engine.Tick(0.02f);
  EXPECT_FLOAT_EQ(lone.transform().position().z, 3.0f);
}

}  // namespace

namespace {

// A point under a forward-only holder that leans half way towards a runner steering sideways,
// smoothed, and comes back when the runner does.
TEST(FollowTargetTest, AShareKeepsPartWayBetweenTheParentAndTheTarget) {
  engine::Engine engine;
  GameObject& holder = GameObject::Create("Holder");
  holder.transform().SetPosition({10, 0, 50});
  GameObject& runner = GameObject::Create("Runner");
  runner.transform().SetParent(&holder.transform(), false);
  GameObject& point = GameObject::Create("Point");
  point.transform().SetParent(&holder.transform(), false);
  point.transform().SetLocalPosition({0, 0, 2});
  auto& follow = point.AddComponent<FollowTarget>();
  follow.target = engine::Ref<engine::Transform>(&runner.transform());
  follow.followY = follow.followZ = false;
  // On x the goal is half of the runner's sideways offset from the holder: 3.2 * 0.5 = 1.6. The
  // shares of y and z have no effect here because those axes are not followed.
  follow.share = {0.5f, 1.0f, 1.0f};
  follow.smoothTime = {0.3f, 0, 0};
  follow.updateIn = FollowUpdate::Update;

  runner.transform().SetLocalPosition({3.2f, 0, 0});
  engine.Tick(0.02f);
  const float first = point.transform().localPosition().x;
  EXPECT_GT(first, 0.0f);
  EXPECT_LT(first, 1.6f) << "smoothed, not a jump";
  for (int i = 0; i < 20; ++i) engine.Tick(0.02f);
  EXPECT_NEAR(point.transform().localPosition().x, 1.6f, 0.02f);
  EXPECT_FLOAT_EQ(point.transform().localPosition().z, 2.0f) << "the holder's forward motion is left to the parent";
  holder.transform().SetPosition({10, 0, 80});
  runner.transform().SetLocalPosition({-2.0f, 0, 0});
  follow.Snap();
  // The runner stands 2 to the left of the holder, so half of that gives 10 - 1 = 9. The z value
  // comes from the parent alone: 80 + 2 = 82.
  EXPECT_FLOAT_EQ(point.transform().position().x, 9.0f);
  EXPECT_FLOAT_EQ(point.transform().position().z, 82.0f);
}

}  // namespace
