/*
 * Drives two input managers with the same simulated fingers and checks what each reports and in
 * which order. The fixture puts both on one object, sets up a UI image to touch, and subscribes
 * recorders that write to a single list, so a test can compare the exact sequence across both
 * managers. Touch payloads are kept apart and come only from InputManager. A touch takes effect
 * when the context steps, so tests alternate the two. Tests that care only about later touches
 * clear the list first, and the last one adds two controllers that listen for touches themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/input/BasicInputManager.h"
#include "game/input/HorizontalRotateSwerveInputController.h"
#include "game/input/SwipeInputController.h"
#include "game/input/InputManager.h"
#include "support/GameTestContext.h"

namespace {

using KelvorCore::Scripts::BasicInputManager;
using KelvorCore::Scripts::InputManager;
using KelvorCore::Scripts::TouchEventArgs;
using Lines = std::vector<std::string>;

// Both input managers over a screen whose bottom-left 200 x 200 pixels are a UI image.
class InputManagerTest : public ::testing::Test {
 protected:
  kvtest::GameTestContext context;
  // Members are initialised in the order they are declared, so the object is created once the
  // context exists and before the two components are added to it.
  engine::GameObject& object = engine::GameObject::Create("Input");
  InputManager& input = object.AddComponent<InputManager>();
  BasicInputManager& basic = object.AddComponent<BasicInputManager>();
  Lines seen;
  std::vector<TouchEventArgs> payloads;

  static constexpr engine::Vector2 kPlay{600, 900};
  static constexpr engine::Vector2 kOverUI{100, 100};

  void SetUp() override {
    engine::GameObject& canvas = engine::GameObject::Create("Canvas");
    canvas.AddComponent<engine::ui::Canvas>();
    engine::GameObject& button = engine::GameObject::Create("Button", &canvas.transform());
    auto& rect = button.AddComponent<engine::ui::RectTransform>();
    // With both anchors and the pivot at the bottom-left corner, sizeDelta is the full size and
    // the image covers 0 to 200 on both axes. That puts kOverUI inside it and kPlay outside.
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.pivot = {0, 0};
    rect.sizeDelta = {200, 200};
    button.AddComponent<engine::ui::Image>();

    input.Initialize();
    // Makes a handler for one event: the outer lambda fixes the label and the inner one logs it
    // with the x position cut to a whole number, as in "start 600". The args are copied into
    // payloads so that their times can be checked later.
    auto record = [this](const char* name) {
      return [this, name](engine::Object&, const TouchEventArgs& args) {
        seen.push_back(std::string(name) + " " + std::to_string(static_cast<int>(args.Position().x)));
        payloads.push_back(args);
      };
    };
    input.OnStartTouch.Subscribe(record("start"));
    input.OnPerformingTouch.Subscribe(record("perform"));
    input.OnEndTouch.Subscribe(record("end"));
    basic.TouchBegin.Subscribe([this](engine::Vector2 p) { seen.push_back("begin " + std::to_string(int(p.x))); });
    basic.TouchContinue.Subscribe([this](engine::Vector2 p) { seen.push_back("continue " + std::to_string(int(p.x))); });
    // Labelled "end(basic)" so that filters on the prefix "end ", with its space, pick up
    // InputManager's ends alone.
    basic.TouchEnd.Subscribe([this](engine::Vector2 p) { seen.push_back("end(basic) " + std::to_string(int(p.x))); });
  }
};

// Within a step InputManager's line comes before the basic manager's. The release step brings only
// the two ends, with no further perform or continue.
TEST_F(InputManagerTest, FollowsTheFirstFingerAndPollsThePrimaryPointer) {
  context.TouchDown(0, kPlay);
  context.Step();
  context.TouchMove(0, {650, 900});
  context.Step();
  context.TouchUp(0, {650, 900});
  context.Step();
  // A press outside the UI begins and continues in its first frame.
  EXPECT_EQ(seen, (Lines{"start 600", "begin 600", "continue 600", "perform 650", "continue 650", "end 650",
                         "end(basic) 650"}));
}

TEST_F(InputManagerTest, SecondFingerSilencesBothFingers) {
  context.TouchDown(0, kPlay);
  context.Step();
  // Drops the first finger's start, which was rightly reported while it was alone on the screen.
  seen.clear();
  context.TouchDown(1, {300, 300});
  context.TouchMove(0, {620, 900});
  context.Step();
  context.TouchMove(1, {320, 300});
  context.TouchUp(0, {620, 900});
  context.Step();
  context.TouchUp(1, {320, 300});
  context.Step();
  // Only InputManager's three labels are ruled out, for either finger, including the release of
  // the first while the second is still down. Lines of the basic manager are let through.
  for (const std::string& line : seen) {
    EXPECT_TRUE(line.rfind("start", 0) != 0 && line.rfind("perform", 0) != 0 && line.rfind("end ", 0) != 0) << line;
  }
}

TEST_F(InputManagerTest, TouchesOverTheUIAreNotPlay) {
  context.TouchDown(0, kOverUI);
  context.Step();
  // Still inside the 200 x 200 image, so this touch never leaves the UI and neither manager
  // reports it.
  context.TouchMove(0, {150, 150});
  context.Step();
  context.TouchUp(0, {150, 150});
  context.Step();
  EXPECT_EQ(seen, Lines{});
  // Once play has had a first touch, a touch that began over the UI is reported, without its
  // start, as soon as it leaves the UI.
  context.Tap(kPlay);
  // Drops the lines of the tap, which was there only to give play its first touch.
  seen.clear();
  context.TouchDown(0, kOverUI);
  context.Step();
  context.TouchMove(0, kPlay);
  context.Step();
  context.TouchUp(0, kPlay);
  context.Step();
  EXPECT_EQ(seen, (Lines{"perform 600", "continue 600", "end 600", "end(basic) 600"}));
}

TEST_F(InputManagerTest, DisabledInputSilencesOnlyTheInputManager) {
  input.SetDisableInput(true);
  context.TouchDown(0, kPlay);
  context.Step();
  context.TouchUp(0, kPlay);
  context.Step();
  EXPECT_EQ(seen, (Lines{"begin 600", "continue 600", "end(basic) 600"}));
  // No touch got through while input was disabled, so there are no args to hand out.
  EXPECT_FALSE(input.GetTouchEventArgs().has_value());
}

TEST_F(InputManagerTest, StationaryMoveRepeatsThePreviousPayload) {
  context.TouchDown(0, kPlay);
  context.Step();
  // Puts time between the start and the move, so that the last check can tell their time stamps
  // apart.
  context.StepSeconds(0.1f);
  context.TouchMove(0, {700, 900});
  context.Step();
  context.TouchMove(0, {700, 900});  // back where it was: stationary
  context.StepSeconds(0.2f);
  ASSERT_GE(payloads.size(), 3u);
  // These refer to elements of payloads, which grows as touches are recorded, so no step may
  // follow while they are in use.
  const TouchEventArgs& moved = payloads[1];
  const TouchEventArgs& still = payloads[2];
  EXPECT_EQ(still.Position(), moved.Position());
  EXPECT_EQ(still.Time(), moved.Time());
  EXPECT_GT(moved.Time(), payloads[0].Time());
}

TEST_F(InputManagerTest, ActionPathReportsFromTheTouchControls) {
  input.touchControlsAsset = engine::AssetRef<KelvorCore::Scripts::InputActionAsset>(context.assets(),
                                                                                      "input/TouchControls.json");
  // Turned off so that the events below come from the input actions alone and not from both
  // sources.
  input.DisableEnhancedTouch();
  engine::LogCapture log;
  input.InitializeAndSubscribeInputActionEvents();
  // The log is read only if this fails, since gtest evaluates the streamed message on failure.
  ASSERT_NE(input.GetTouchControls(), nullptr) << log.Messages(engine::LogLevel::Error).front();
  context.TouchDown(0, kPlay);
  context.Step();
  context.TouchMove(0, {640, 900});
  context.Step();
  context.TouchUp(0, {640, 900});
  context.Step();
  Lines reported;
  for (const std::string& line : seen) {
    if (line.rfind("start", 0) == 0 || line.rfind("perform", 0) == 0 || line.rfind("end ", 0) == 0) {
      reported.push_back(line);
    }
  }
  // The order differs from the enhanced touch path: the position is performed before the press
  // starts, and 640 is performed twice before the end. That makes payloads[1] the start, which the
  // time check below relies on.
  EXPECT_EQ(reported, (Lines{"perform 600", "start 600", "perform 640", "perform 640", "end 640"}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Start Touch"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "End Touch"));
  // The start carries when the press started; the end when it was released.
  EXPECT_LT(payloads[1].Time(), payloads.back().Time());
  // Switches the maps off but keeps the controls object, which is why it can still be asked for
  // its state.
  input.DisableInputAction();
  EXPECT_FALSE(input.GetTouchControls()->Touch().enabled());
}

TEST_F(InputManagerTest, ActionPathWithoutItsMapsStaysOffAndSaysWhy) {
  // Capturing starts before the call, because the error is logged during it. The fixture sets no
  // asset, so no controls are made.
  engine::LogCapture log;
  input.InitializeAndSubscribeInputActionEvents();
  EXPECT_EQ(input.GetTouchControls(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no input action asset is set"));
}

}  // namespace

namespace {

using KelvorCore::Scripts::HorizontalRotateSwerveInputController;
using KelvorCore::Scripts::SwipeInputController;
using KelvorCore::Scripts::SwipeType;

// Disabling unsubscribes from touch; enabling again must subscribe again, or a deactivate and
// reactivate (a popup's hidden root, a level reload) silences touch for good.
TEST_F(InputManagerTest, TouchComesBackAfterADeactivateAndReactivate) {
  engine::GameObject& target = engine::GameObject::Create("Target");
  // Starts at 45, between the limits of 10 and 80 set below, so the target has room to turn either
  // way.
  target.transform().SetEulerAngles({0, 45, 0});
  engine::GameObject& controllers = engine::GameObject::Create("Controllers");
  auto& swipe = controllers.AddComponent<SwipeInputController>();
  auto& rotate = controllers.AddComponent<HorizontalRotateSwerveInputController>();
  rotate.minSwerveDistance = 2.0f;
  rotate.swerveSpeed = 10.0f;
  rotate.targetTransform = &target.transform();
  rotate.leftYAngle = 10.0f;
  rotate.rightYAngle = 80.0f;
  context.Step();  // the controllers' Start subscribes

  // Both sides go off and come back: the object with the managers that send touches, and the one
  // with the controllers that listen. A step runs in each state.
  object.SetActive(false);
  controllers.SetActive(false);
  context.Step();
  object.SetActive(true);
  controllers.SetActive(true);
  context.Step();

  // Leaves only lines from after the reactivation, so finding "start 600" and "end 700" shows that
  // the managers report again.
  seen.clear();
  context.TouchDown(0, {600, 900});
  context.Step();
  context.TouchMove(0, {620, 900});
  context.Step();
  context.TouchMove(0, {660, 900});
  context.Step();
  context.TouchMove(0, {700, 900});
  context.Step();
  context.TouchUp(0, {700, 900});
  context.Step();
  EXPECT_NE(std::find(seen.begin(), seen.end(), "start 600"), seen.end()) << ::testing::PrintToString(seen);
  EXPECT_NE(std::find(seen.begin(), seen.end(), "end 700"), seen.end()) << ::testing::PrintToString(seen);
  // Half a degree above the starting 45, so a rounding difference in the angle does not pass for a
  // turn.
  EXPECT_GT(target.transform().eulerAngles().y, 45.5f) << "the rotate controller hears moves again";
  // The finger went from x 600 to 700 at the same height, hence a swipe to the right.
  EXPECT_EQ(swipe.Swipe(), SwipeType::Right) << "the swipe controller hears the touch again";
}

}  // namespace
