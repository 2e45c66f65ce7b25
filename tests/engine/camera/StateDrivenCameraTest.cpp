/*
 * Tests a rig that picks one of its child cameras by state name and drives the output camera from
 * it. The fixture builds the output camera, the rig and two children that stand still. The tests
 * then select states, tick the engine and read the output camera's position, field of view or
 * direction. Selecting a state shows in the output only after a tick, so each check of the view
 * follows at least one.
 */
#include "engine/camera/StateDrivenCamera.h"

#include <gtest/gtest.h>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using engine::camera::StateDrivenCamera;
using engine::camera::VirtualCamera;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class StateDrivenCameraTest : public ::testing::Test {
 protected:
  // Members exist before a constructor's body runs, so the engine is already there when these
  // objects are created. The output camera is not handed to the rig here; it only carries the
  // MainCamera tag.
  StateDrivenCameraTest() {
    GameObject& main = GameObject::Create("Main Camera");
    main.SetTag("MainCamera");
    output = &main.AddComponent<engine::render::Camera>();
    GameObject& rigObject = GameObject::Create("Rig");
    rig = &rigObject.AddComponent<StateDrivenCamera>();
    rig->defaultBlendTime = 1.0f;
    rig->defaultBlendEase = engine::Ease::Linear;
    // Fixed cameras: no targets, so each stays where it stands.
    near = &Child("Near", {0, 0, 0}, 40.0f);
    far = &Child("Far", {10, 20, -30}, 80.0f);
  }

  // The object is parented to the rig, and its name doubles as the state name that selects it.
  VirtualCamera& Child(const char* name, Vector3 position, float fov) {
    GameObject& object = GameObject::Create(name, &rig->transform());
    object.transform().SetPosition(position);
    auto& camera = object.AddComponent<VirtualCamera>();
    camera.fieldOfView = fov;
    return camera;
  }

  engine::Engine engine;
  engine::render::Camera* output = nullptr;
  StateDrivenCamera* rig = nullptr;
  VirtualCamera* near = nullptr;
  VirtualCamera* far = nullptr;
};

TEST_F(StateDrivenCameraTest, BlendsBetweenChildrenOverTheDefaultBlendTime) {
  rig->SelectState("Near");
  engine.Tick(0.25f);
  ExpectNear(output->transform().position(), {0, 0, 0});  // the first state cuts
  EXPECT_FALSE(rig->IsBlending());

  rig->SelectState("Far");
  engine.Tick(0.25f);
  engine.Tick(0.25f);
  EXPECT_TRUE(rig->IsBlending());
  // Half of the one-second blend has passed: half of Far's position, and a field of view of 40 +
  // (80 - 40) / 2 = 60.
  ExpectNear(output->transform().position(), {5, 10, -15});
  EXPECT_NEAR(output->fieldOfView, 60.0f, 1e-3f);

  engine.Tick(0.25f);
  engine.Tick(0.25f);
  // This tick brings the total to 1.25 s, clearly past the end of the blend.
  engine.Tick(0.25f);
  EXPECT_FALSE(rig->IsBlending());
  ExpectNear(output->transform().position(), {10, 20, -30});
  EXPECT_FLOAT_EQ(output->fieldOfView, 80.0f);
  EXPECT_EQ(rig->LiveCamera(), far);
}

TEST_F(StateDrivenCameraTest, ABlendCutShortStartsFromTheCurrentView) {
  rig->SelectState("Near");
  engine.Tick(0.1f);
  rig->SelectState("Far");
  engine.Tick(0.25f);
  engine.Tick(0.25f);  // half way: (5, 10, -15)
  rig->SelectState("Near");
  engine.Tick(0.25f);
  engine.Tick(0.25f);  // half way back from there, not from Far
  // Half of (5, 10, -15) is left. A blend that started again from Far would show (5, 10, -15) here
  // instead.
  ExpectNear(output->transform().position(), {2.5f, 5, -7.5f});
}

TEST_F(StateDrivenCameraTest, StatesMapByListThenByChildName) {
  // The first entry belongs to the first child, so near answers to "Wide" and no longer to its own
  // name, while far is still found by its object name.
  rig->states = {"Wide", ""};
  EXPECT_EQ(rig->CameraForState("Wide"), near);
  EXPECT_EQ(rig->CameraForState("Near"), nullptr);
  EXPECT_EQ(rig->CameraForState("Far"), far);
  rig->SelectState("Nowhere");  // logged, nothing changes
  EXPECT_TRUE(rig->selectedState().empty());
}

TEST_F(StateDrivenCameraTest, ChildrenFollowAndAimWithOffsetsInheritingTheRigTargets) {
  GameObject& runner = GameObject::Create("Runner");
  runner.transform().SetPosition({1, 0, 5});
  rig->follow = engine::Ref<engine::Transform>(&runner.transform());
  near->followOffset = {0, 7, -8};
  near->lookAtOffset = {0, 0, 8};
  rig->SelectState("Near");
  engine.Tick(0.02f);
  // The position is (1, 0, 5) + (0, 7, -8) = (1, 7, -3). The aim point is (1, 0, 13), which lies
  // (0, -7, 16) away from it.
  ExpectNear(output->transform().position(), {1, 7, -3});
  ExpectNear(output->transform().forward(), Vector3(0, -7, 16).normalized());

  // Damped per axis: x rigid, z closes 99 % of the gap in one second.
  near->damping = {0, 0, 1};
  runner.transform().SetPosition({2, 0, 15});
  for (int i = 0; i < 50; ++i) engine.Tick(0.02f);
  const Vector3 p = output->transform().position();
  EXPECT_NEAR(p.x, 2.0f, 1e-4f);
  // The goal on z is 15 - 8 = 7 and the camera started at -3, so 1 % of a gap of 10 leaves it at
  // 6.9.
  EXPECT_NEAR(p.z, 7.0f - 10.0f * 0.01f, 1e-3f);
}

}  // namespace
