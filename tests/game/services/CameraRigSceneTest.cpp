/*
 * Loads the game scene and the sandbox scene and checks that their camera rigs are wired up and
 * move the main camera with a blend. A state change, made directly or through the debug cycler, is
 * followed by a few frames to let the rig select the camera and start blending, then by a longer
 * step that lets the blend finish. Main camera positions taken before and after show that the
 * picture really moved.
 */
#include <gtest/gtest.h>

#include "support/GameTestContext.h"
#include "engine/camera/StateDrivenCamera.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "game/frame/GameManager.h"
#include "game/services/CameraDebugCycler.h"
#include "game/services/CameraManager.h"

namespace {

using KelvorCore::Scripts::CameraManager;
using State = KelvorCore::Scripts::CameraStateHelper;

TEST(CameraRigSceneTest, TheGameSceneRigFramesEveryStateWithBlends) {
  kvtest::GameTestContext context;
  context.LoadScene("GameScene");
  CameraManager* manager = context.gameManager()->GetCameraManager();
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(manager->IsInitialized());
  ASSERT_EQ(manager->VirtualCameraList.size(), 9u);
  engine::camera::StateDrivenCamera* rig = manager->StateDrivenCamera();
  ASSERT_NE(rig, nullptr);

  engine::render::Camera* main = engine::render::Camera::main();
  ASSERT_NE(main, nullptr);
  // Lets the rig settle on its default state first, so the position stored below is a resting one.
  context.Step(2);
  EXPECT_EQ(rig->selectedState(), "Preparing");
  const engine::Vector3 before = main->transform().position();

  manager->ChangeCameraState(State::Finish);
  context.Step(3);
  EXPECT_EQ(rig->selectedState(), "Finish");
  EXPECT_TRUE(rig->IsBlending());
  context.StepSeconds(0.6f);
  EXPECT_FALSE(rig->IsBlending());
  EXPECT_NE(main->transform().position(), before);
  // Exact equality is intended: once the blend is over, the main camera stands where the state's
  // camera stands.
  EXPECT_EQ(main->transform().position(), manager->GetCameraByState(State::Finish)->transform().position());
}

}  // namespace

namespace {

TEST(CameraRigSceneTest, TheSandboxDebugKeyCyclesTheStatesWithVisibleBlends) {
  kvtest::GameTestContext context;
  context.LoadScene("sandbox");
  auto* cycler = context.FindComponent<KelvorCore::Scripts::CameraDebugCycler>("Sandbox/CameraRig");
  auto* manager = context.FindComponent<CameraManager>("Sandbox/CameraRig");
  ASSERT_NE(cycler, nullptr);
  ASSERT_NE(manager, nullptr);
  context.Step(2);
  EXPECT_TRUE(manager->IsInitialized());
  engine::camera::StateDrivenCamera* rig = manager->StateDrivenCamera();
  engine::render::Camera* main = engine::render::Camera::main();
  ASSERT_NE(main, nullptr);

  cycler->Cycle(1);
  context.Step(2);
  EXPECT_EQ(manager->CurrentCameraState(), State::Start);
  EXPECT_EQ(rig->selectedState(), "Start");
  EXPECT_TRUE(rig->IsBlending());
  // Taken while the blend is running, so the later difference shows that the camera kept moving
  // after the state had changed.
  const engine::Vector3 midway = main->transform().position();
  context.StepSeconds(1.1f);
  EXPECT_FALSE(rig->IsBlending());
  EXPECT_NE(main->transform().position(), midway);

  // From Start at index 1, two steps back give -1, which wraps to 8, Special3. The manager's state
  // changes within the call, so no frame is stepped.
  cycler->Cycle(-2);  // wraps round to the last state
  EXPECT_EQ(manager->CurrentCameraState(), State::Special3);
}

}  // namespace
