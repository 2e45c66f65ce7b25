/*
 * Runs a CameraManager on a rig built in code and checks state switches, timed excursions, lens
 * figures and camera lookup. A call on the manager changes the state in the camera graph, and the
 * state-driven camera follows by selecting the matching child camera, which the tests read after a
 * tick. Time moves only through engine ticks of 0.02 s, so routines can be inspected at chosen
 * moments. Record() logs the manager's notifications into one list, which lets a test compare
 * their order across events. Singletons are reset on both sides of a test so that no instance
 * carries over into the next one.
 */
#include "game/services/CameraManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera/StateDrivenCamera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "game/ai/AIController.h"
#include "game/frame/Singleton.h"
#include "game/services/CameraComponents.h"

namespace {

using engine::GameObject;
using engine::LogLevel;
using KelvorCore::Scripts::AIController;
using KelvorCore::Scripts::AIStateMachine;
using KelvorCore::Scripts::CameraManager;
using State = KelvorCore::Scripts::CameraStateHelper;

// A rig as the game scene has it: the manager, the controller running the shipped camera graph
// and the state-driven camera on one object, one child camera per state, and a main camera.
class CameraManagerTest : public ::testing::Test {
 protected:
  // Child cameras are taken from the front of the name list, so a smaller count leaves the last
  // states without a camera: 8 drops Special3.
  explicit CameraManagerTest(int children = 9) : _database(engine::AssetDatabase::DefaultContentRoot()) {
    KelvorCore::Scripts::Singleton::ResetForTests();
    Game::RegisterCameraComponents(engine::ComponentRegistry::Global());
    GameObject& main = GameObject::Create("Main Camera");
    main.SetTag("MainCamera");
    mainCamera = &main.AddComponent<engine::render::Camera>();

    GameObject& object = GameObject::Create("CameraRig");
    // The object stays inactive while its components and child cameras are added, so activation
    // further down meets a complete rig. Initialize follows activation.
    object.SetActive(false);
    manager = &object.AddComponent<CameraManager>();
    auto& controller = object.AddComponent<AIController>();
    controller.stateMachine = engine::AssetRef<AIStateMachine>(_database, "ai/CameraStateMachine.json");
    rig = &object.AddComponent<engine::camera::StateDrivenCamera>();
    // The base blend time. The excursion tests expect this 0.5 back once an excursion has ended or
    // been interrupted.
    rig->defaultBlendTime = 0.5f;
    // The order counts: the manager's list follows it, and FindCamera(2) is expected to return the
    // camera of State::Game, the third name.
    const char* names[] = {"Preparing", "Start", "Game", "BeforeBonus", "Bonus",
                           "Finish", "Special1", "Special2", "Special3"};
    for (int i = 0; i < children; ++i) {
      GameObject& child = GameObject::Create(names[i], &object.transform());
      child.AddComponent<engine::camera::VirtualCamera>();
    }
    object.SetActive(true);
    manager->Initialize();
  }
  ~CameraManagerTest() override { KelvorCore::Scripts::Singleton::ResetForTests(); }

  void Seconds(float seconds) {
    // The added 0.5 rounds to the nearest frame count. Without it, a quotient such as 74.99 for
    // 1.5 s would be cut to 74 frames instead of 75.
    for (int frames = static_cast<int>(seconds / kFrame + 0.5f); frames > 0; --frames) engine.Tick(kFrame);
  }

  // The manager's notifications, in order.
  void Record() {
    auto add = [this](KelvorCore::Scripts::EventHandler<>& event, std::string name) {
      // The name is captured by value because the lambda outlives this call, whereas the parameter
      // does not.
      event.Subscribe([this, name](engine::Object&, const KelvorCore::Scripts::EventArgs&) { events.push_back(name); });
    };
    add(manager->OnCameraAtNewFollowTarget, "NewFollow");
    add(manager->OnCameraAtOldFollowTarget, "OldFollow");
    add(manager->OnCameraAtNewAimTarget, "NewAim");
    add(manager->OnCameraAtOldAimTarget, "OldAim");
    add(manager->OnCameraAtNewState, "NewState");
    add(manager->OnCameraAtOldState, "OldState");
  }

  static constexpr float kFrame = 0.02f;
  // Declared ahead of the database, so the engine exists before the constructor body creates game
  // objects and is destroyed after the database.
  engine::Engine engine;
  engine::AssetDatabase _database;
  engine::render::Camera* mainCamera = nullptr;
  CameraManager* manager = nullptr;
  engine::camera::StateDrivenCamera* rig = nullptr;
  std::vector<std::string> events;
};

TEST_F(CameraManagerTest, TheStateGraphSwitchesTheRigToTheAskedState) {
  EXPECT_EQ(rig->selectedState(), "Preparing");  // the default state's enter ran in Initialize
  ASSERT_EQ(manager->VirtualCameraList.size(), 9u);
  // The states are visited out of list order, so a rig that merely advanced to the next camera
  // would fail. One tick is enough for the rig to take over the new state.
  for (State state : {State::Game, State::Special3, State::Start}) {
    manager->ChangeCameraState(state);
    engine.Tick(kFrame);
    EXPECT_EQ(rig->selectedState(), KelvorCore::Scripts::CameraStateName(state));
    EXPECT_EQ(rig->LiveCamera(), manager->GetCameraByState(state));
  }
  EXPECT_EQ(manager->MainCamera(), mainCamera);
}

TEST_F(CameraManagerTest, AnExcursionStartedDuringAnotherCancelsItAndRestoresTheOriginalBlend) {
  Record();
  GameObject& zone = GameObject::Create("Zone");
  GameObject& gate = GameObject::Create("Gate");
  manager->ChangeCameraState(State::Game);
  // Look at the gate for 2 s after a 1 s blend, then go to Game. The state and the blend time
  // change at once, within the call.
  manager->ChangeCameraAimForAWhile(State::Special1, &gate.transform(), 2.0f, 1.0f, State::Game);
  EXPECT_EQ(manager->CurrentCameraState(), State::Special1);
  EXPECT_FLOAT_EQ(manager->EaseInOutTime(), 1.0f);
  EXPECT_EQ(manager->GetCameraByState(State::Special1)->lookAt.get(), &gate.transform());

  Seconds(1.5f);  // the aim excursion has arrived and is looking
  EXPECT_EQ(events, (std::vector<std::string>{"NewState", "NewAim"}));
  // The blend time is 1.0 at this point, left by the running excursion. The new one must not
  // remember that value as the original, which is 0.5.
  manager->ChangeCameraFollowForAWhile(State::Special2, &zone.transform(), 1.0f, 0.4f, State::Start);
  EXPECT_EQ(manager->GetCameraByState(State::Special2)->follow.get(), &zone.transform());
  EXPECT_FLOAT_EQ(manager->EaseInOutTime(), 0.4f);

  Seconds(5.0f);
  EXPECT_EQ(manager->CurrentCameraState(), State::Start);
  // OldAim is absent because the cancelled excursion never gets to its return, and its return
  // state Game gives way to Start. The order also differs by kind: NewState precedes NewAim, but
  // NewFollow precedes NewState.
  EXPECT_EQ(events, (std::vector<std::string>{"NewState", "NewAim", "NewFollow", "NewState", "OldFollow", "OldState"}));
  EXPECT_FLOAT_EQ(manager->EaseInOutTime(), 0.5f);
  engine.Tick(kFrame);
  EXPECT_EQ(rig->selectedState(), "Start");

  // A lone excursion restores the time current when it started.
  manager->ChangeEaseInOutTime(0.8f);
  // The time in force is now 0.8 while the rig began with 0.5, so the check below tells a
  // remembered value from the initial one.
  manager->ChangeCameraFollowForAWhile(State::Special2, &zone.transform(), 0.2f, 0.2f, State::Game);
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(manager->EaseInOutTime(), 0.8f);
  EXPECT_EQ(manager->CurrentCameraState(), State::Game);
}

// Deactivated mid-excursion, the routine never reaches its restore step; the blend time must not
// stay at the excursion's for the rest of the game.
TEST_F(CameraManagerTest, ADeactivationMidExcursionRestoresTheBlendTime) {
  GameObject& gate = GameObject::Create("Gate");
  manager->ChangeCameraAimForAWhile(State::Special1, &gate.transform(), 2.0f, 1.0f, State::Game);
  // Half of the 1 s blend: the routine is certain to be unfinished when the object goes inactive.
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(manager->EaseInOutTime(), 1.0f);
  manager->gameObject().SetActive(false);
  manager->gameObject().SetActive(true);
  EXPECT_FLOAT_EQ(manager->EaseInOutTime(), 0.5f);
  // The next excursion remembers the restored time, not the interrupted one's.
  manager->ChangeCameraAimForAWhile(State::Special1, &gate.transform(), 0.2f, 0.2f, State::Game);
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(manager->EaseInOutTime(), 0.5f);
}

TEST_F(CameraManagerTest, TheTwoStepSequenceFramesBothTargetsInTime) {
  Record();
  GameObject& first = GameObject::Create("First");
  GameObject& second = GameObject::Create("Second");
  // Expected timeline: BeforeBonus after the 0.3 s delay, NewState at 0.8 s when the 0.5 s blend
  // is over, Finish at 1.8 s after the 1 s hold, and OldState at 2.8 s. The checks below sit
  // between these moments, so a step that comes early or late by more than the margin fails.
  manager->ChangeCameraStateInTime(State::BeforeBonus, State::Finish, 1.0f, &first.transform(), 0.5f, 0.3f, true,
                                   &second.transform());
  EXPECT_EQ(manager->GetCameraByState(State::BeforeBonus)->follow.get(), &first.transform());
  EXPECT_EQ(manager->GetCameraByState(State::BeforeBonus)->lookAt.get(), &first.transform());
  EXPECT_FLOAT_EQ(manager->EaseInOutTime(), 0.5f);
  // The first camera's targets and the blend time are set within the call, but the state itself
  // waits for the delay.
  EXPECT_EQ(manager->CurrentCameraState(), State::Preparing);
  Seconds(0.4f);
  EXPECT_EQ(manager->CurrentCameraState(), State::BeforeBonus);
  Seconds(0.5f);  // 0.9 s: second targets set, first notification
  EXPECT_EQ(manager->GetCameraByState(State::Finish)->lookAt.get(), &second.transform());
  EXPECT_EQ(events, (std::vector<std::string>{"NewState"}));
  Seconds(1.0f);  // 1.9 s
  EXPECT_EQ(manager->CurrentCameraState(), State::Finish);
  Seconds(0.8f);  // 2.7 s: before 1.8 + 0.5 + 0.5
  EXPECT_EQ(events.size(), 1u);
  Seconds(0.3f);
  EXPECT_EQ(events, (std::vector<std::string>{"NewState", "OldState"}));
}

TEST_F(CameraManagerTest, ScreenFitFigures) {
  struct Case {
    int width, height;
    int fov;
  };
  // Portrait phone, tablet (wide: 10 degrees more), landscape (clamped to 30, then wide).
  for (const Case& c : std::vector<Case>{{1080, 2340, 64}, {1536, 2048, 58}, {2340, 1080, 40}}) {
    EXPECT_EQ(manager->CalculateFOV(c.width, c.height), c.fov) << c.width << "x" << c.height;
  }
  EXPECT_EQ(manager->CalculateOrthographicSize(1080, 2340, "Linux x86_64"), 6);
  EXPECT_FLOAT_EQ(manager->orthographicZoomFactor, 0.6f);
  // Only the device model string differs from the call above, yet the size goes from 6 to 15 and
  // the zoom factor from 0.6 to 1.4.
  EXPECT_EQ(manager->CalculateOrthographicSize(1080, 2340, "iPad13,4"), 15);
  EXPECT_FLOAT_EQ(manager->orthographicZoomFactor, 1.4f);  // kept for later calls
}

TEST_F(CameraManagerTest, AutoFovWritesTheStateCameraLens) {
  GameObject& target = GameObject::Create("Target");
  // The null render service's 540 x 960 screen.
  manager->SetCameraStateWithAutoFOV(State::Finish, &target.transform());
  EXPECT_EQ(manager->CurrentCameraState(), State::Finish);
  EXPECT_FLOAT_EQ(manager->GetCameraByState(State::Finish)->fieldOfView, 58.0f);
  EXPECT_EQ(manager->GetCameraByState(State::Finish)->follow.get(), &target.transform());

  // With an orthographic main camera the same method writes orthographicSize instead of
  // fieldOfView. The target may also be left out.
  mainCamera->orthographic = true;
  manager->SetCameraStateWithAutoFOV(State::Bonus);
  EXPECT_FLOAT_EQ(manager->GetCameraByState(State::Bonus)->orthographicSize, 5.0f);
}

TEST_F(CameraManagerTest, FindCameraByIndexAndName) {
  EXPECT_EQ(manager->FindCamera(2), manager->GetCameraByState(State::Game));
  EXPECT_EQ(manager->FindCamera("Finish"), manager->GetCameraByState(State::Finish));
  struct Case {
    std::function<void()> call;
    std::string message;
  };
  // 9 is one past the last index of the nine cameras and -1 lies below the first, so both ends of
  // the range check are covered.
  const std::vector<Case> cases = {
      {[this] { manager->FindCamera(9); }, "Camera list doesn't contain an item with this index: 9 !"},
      {[this] { manager->FindCamera(-1); }, "Camera list doesn't contain an item with this index: -1 !"},
      {[this] { manager->FindCamera("Drone"); }, "Camera list doesn't contain an item with this name: Drone !"},
  };
  for (const Case& c : cases) {
    // A try block rather than EXPECT_THROW, because the message is compared too. ADD_FAILURE only
    // records the failure and does not throw, so the handler cannot swallow it.
    try {
      c.call();
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const engine::Exception& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
}

// The same rig with the ninth child missing, so State::Special3 exists in the graph but has no
// camera.
class CameraManagerEightChildrenTest : public CameraManagerTest {
 protected:
  CameraManagerEightChildrenTest() : CameraManagerTest(8) {}
};

TEST_F(CameraManagerEightChildrenTest, AStateWithoutItsCameraIsReported) {
  EXPECT_EQ(manager->GetCameraByState(State::Special3), nullptr);
  EXPECT_NE(manager->GetCameraByState(State::Special2), nullptr);
  GameObject& target = GameObject::Create("Target");
  engine::LogCapture capture;
  manager->SetAimForSingleCamera(State::Special3, &target.transform());
  manager->SetFollowForSingleCamera(State::Special3, &target.transform());
  manager->SetBothForSingleCamera(State::Special3, &target.transform());
  manager->SetCameraStateWithAutoFOV(State::Special3, &target.transform());
  // Four calls, one error each: a missing camera is logged and does not throw.
  EXPECT_EQ(capture.Messages(LogLevel::Error),
            (std::vector<std::string>(4, "Camera did not found")));
  // The state still changes when its camera is missing; only the camera settings are left out.
  EXPECT_EQ(manager->CurrentCameraState(), State::Special3);
}

}  // namespace
