/*
 * Drives the input service frame by frame with injected touches and keys, then checks what the
 * static Input queries report and which finger callbacks were raised. Injected events wait until
 * the next engine tick, so a test injects first, ticks, and only then looks. The fixture turns
 * each callback into a line of text, which lets a test compare kind, finger, phase, position and
 * order at once. Together the cases fix how events that share a frame are merged, held back for a
 * later frame or dropped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/input/InjectedInput.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"

using engine::Input;
using engine::Key;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;

namespace {

// Every per-finger callback as "down 0 (10,20)", in the order raised.
struct CallbackLog {
  std::vector<std::string> lines;
  // Subscribes one handler per event, each with its own word in front. The touch's phase is
  // written too, as in "down 0 began (10,20)", so an up caused by a cancel differs from a normal
  // one. Positions are cut to whole numbers. The handlers keep a pointer to this log, so it must
  // not be moved or copied away once attached.
  void Attach(engine::InputService& input) {
    auto write = [this](const char* kind) {
      return [this, kind](const Touch& t) {
        lines.push_back(std::string(kind) + " " + std::to_string(t.fingerId) + " " +
                        std::string(engine::TouchPhaseName(t.phase)) + " (" +
                        std::to_string(static_cast<int>(t.position.x)) + "," +
                        std::to_string(static_cast<int>(t.position.y)) + ")");
      };
    };
    input.onFingerDown.Subscribe(write("down"));
    input.onFingerMove.Subscribe(write("move"));
    input.onFingerUp.Subscribe(write("up"));
  }
};

class InputServiceTest : public ::testing::Test {
 protected:
  engine::Engine engine;
  // Initialised from engine, so it has to be declared after it.
  engine::InputService& input = engine.GetOrAddService<engine::InputService>();
  CallbackLog log;
  void SetUp() override { log.Attach(input); }
  void Inject(int finger, TouchPhase phase, float x, float y) {
    input.injection().InjectTouch(finger, phase, Vector2(x, y));
  }
  void Frame() { engine.Tick(0.02f); }
  // A missing finger fails the test here but does not end it. The Cancelled returned then is only
  // a filler, and cannot make a test that expects Cancelled pass.
  TouchPhase PhaseOf(int finger) {
    const Touch* t = input.FindTouch(finger);
    EXPECT_NE(t, nullptr) << "finger " << finger;
    return t != nullptr ? t->phase : TouchPhase::Cancelled;
  }
};

TEST_F(InputServiceTest, PhasesAcrossFramesAndCallbacks) {
  struct Step {
    std::vector<engine::TouchEvent> events;
    TouchPhase phase;
    Vector2 delta;
    std::vector<std::string> callbacks;
  };
  // One finger over five frames, one step per frame. Delta is measured from the end of the last
  // frame, not from each report: two moves from (10,20) by way of (15,20) to (18,24) give one
  // delta of (8,4) and one callback. Lifting at (19,25) still gives a last delta of (1,1).
  const std::vector<Step> steps = {
      {{{0, TouchPhase::Began, {10, 20}}}, TouchPhase::Began, {0, 0}, {"down 0 began (10,20)"}},
      {{}, TouchPhase::Stationary, {0, 0}, {}},
      {{{0, TouchPhase::Moved, {15, 20}}, {0, TouchPhase::Moved, {18, 24}}},
       TouchPhase::Moved, {8, 4}, {"move 0 moved (18,24)"}},
      // A move report that ends where the finger was: still a move callback, phase stationary.
      {{{0, TouchPhase::Moved, {30, 30}}, {0, TouchPhase::Moved, {18, 24}}},
       TouchPhase::Stationary, {0, 0}, {"move 0 stationary (18,24)"}},
      {{{0, TouchPhase::Ended, {19, 25}}}, TouchPhase::Ended, {1, 1}, {"up 0 ended (19,25)"}},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    log.lines.clear();
    for (const auto& e : steps[i].events) Inject(e.finger, e.phase, e.position.x, e.position.y);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, steps[i].phase);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, steps[i].delta);
    // The start position stays where the finger went down, in the frame that lifts it too.
    EXPECT_EQ(Input::GetTouch(0).startPosition, Vector2(10, 20));
    EXPECT_EQ(log.lines, steps[i].callbacks);
  }
  // A lifted finger is listed for just the frame that reports its end. After that index 0 is out
  // of range and throws.
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_THROW(Input::GetTouch(0), engine::IndexOutOfRangeException);
}

TEST_F(InputServiceTest, PressAndReleaseInOneFrameStillGiveADownFrameThenAnUpFrame) {
  // The tap queues press and release together. The release is held back one frame, so code that
  // polls once per frame cannot miss the press.
  input.injection().InjectTap(0, Vector2(5, 5));
  Frame();
  EXPECT_TRUE(Input::pointerDownThisFrame());
  EXPECT_TRUE(Input::pointerHeld());
  EXPECT_FALSE(Input::pointerUpThisFrame());
  Frame();
  EXPECT_FALSE(Input::pointerDownThisFrame());
  EXPECT_FALSE(Input::pointerHeld());
  EXPECT_TRUE(Input::pointerUpThisFrame());
  EXPECT_EQ(log.lines, (std::vector<std::string>{"down 0 began (5,5)", "up 0 ended (5,5)"}));

  // Lift and press again in one frame: the new press waits for the next frame.
  log.lines.clear();
  Inject(0, TouchPhase::Began, 1, 1);
  Frame();
  // The lift takes this frame, so the new press waits, and the move after it waits as well. Both
  // then merge into one down at (3,3), with no callback for (2,2) and none for a move.
  Inject(0, TouchPhase::Ended, 1, 1);
  Inject(0, TouchPhase::Began, 2, 2);
  Inject(0, TouchPhase::Moved, 3, 3);
  Frame();
  EXPECT_TRUE(Input::pointerUpThisFrame());
  Frame();
  EXPECT_TRUE(Input::pointerDownThisFrame());
  EXPECT_EQ(Input::pointerPosition(), Vector2(3, 3));
  EXPECT_EQ(log.lines, (std::vector<std::string>{"down 0 began (1,1)", "up 0 ended (1,1)", "down 0 began (3,3)"}));
}

TEST_F(InputServiceTest, PrimaryPointerIsFingerZeroAndKeepsItsLastPosition) {
  Inject(1, TouchPhase::Began, 50, 50);
  Frame();
  // Finger 1 is down, but only finger 0 counts as the pointer.
  EXPECT_FALSE(Input::pointerHeld());
  Inject(0, TouchPhase::Began, 7, 8);
  Frame();
  EXPECT_TRUE(Input::pointerDownThisFrame());
  EXPECT_TRUE(Input::pointerHeld());
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);  // ordered by finger id, not by arrival
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
  Inject(0, TouchPhase::Ended, 9, 9);
  Frame();
  EXPECT_TRUE(Input::pointerUpThisFrame());
  Frame();
  EXPECT_FALSE(Input::pointerUpThisFrame());
  // The pointer stays where finger 0 was lifted, although finger 1 is still down at (50,50).
  EXPECT_EQ(Input::pointerPosition(), Vector2(9, 9));
  EXPECT_EQ(Input::touchCount(), 1);
}

// A cancel arrives through the same up callback as a lift, so a handler that must tell them apart
// has to check the phase.
TEST_F(InputServiceTest, CancelledFingerReportsUpWithCancelledPhase) {
  Inject(0, TouchPhase::Began, 1, 1);
  Frame();
  Inject(0, TouchPhase::Cancelled, 1, 1);
  Frame();
  EXPECT_EQ(PhaseOf(0), TouchPhase::Cancelled);
  EXPECT_TRUE(Input::pointerUpThisFrame());
  EXPECT_EQ(log.lines.back(), "up 0 cancelled (1,1)");
}

// A move or an end for a finger that is not down creates no touch. A second press of a finger
// already down is dropped whole: it raises no callback and the touch stays stationary.
TEST_F(InputServiceTest, StrayEventsAreIgnoredWithAWarning) {
  engine::LogCapture capture;
  Inject(3, TouchPhase::Moved, 1, 1);
  Inject(4, TouchPhase::Ended, 1, 1);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "finger 3"));
  Inject(0, TouchPhase::Began, 1, 1);
  Frame();
  Inject(0, TouchPhase::Began, 2, 2);
  Frame();
  EXPECT_EQ(PhaseOf(0), TouchPhase::Stationary);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "already down"));
  EXPECT_TRUE(log.lines == std::vector<std::string>{"down 0 began (1,1)"});
}

// F1 goes down and up before the first tick, so its release is held back one frame, as with a
// finger tap. Space stays down, and its repeated down event must not count as a new press.
TEST_F(InputServiceTest, KeysDownHeldUpIncludingATapWithinOneFrame) {
  input.injection().InjectKey(Key::F1, true);
  input.injection().InjectKey(Key::F1, false);
  input.injection().InjectKey(Key::Space, true);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(Key::F1));
  EXPECT_TRUE(Input::GetKey(Key::F1));
  EXPECT_FALSE(Input::GetKeyUp(Key::F1));
  EXPECT_TRUE(Input::GetKeyDown(Key::Space));
  input.injection().InjectKey(Key::Space, true);  // auto-repeat
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(Key::F1));
  EXPECT_FALSE(Input::GetKey(Key::F1));
  EXPECT_FALSE(Input::GetKeyDown(Key::Space));
  EXPECT_TRUE(Input::GetKey(Key::Space));
  Frame();
  EXPECT_FALSE(Input::GetKeyUp(Key::F1));
}

TEST_F(InputServiceTest, FocusLossCancelsFingersAndReleasesKeys) {
  struct FocusLoser : engine::InputBackend {
    bool lose = false;
    // As the window backend does: it only ever raises the flag.
    void Poll(engine::InputFrame& frame) override {
      frame.focusLost = frame.focusLost || lose;
      lose = false;
    }
  };
  // The backend stays registered with the service; the reference lets the test raise the loss in a
  // frame of its choice.
  auto& window = input.EmplaceBackend<FocusLoser>();
  Inject(0, TouchPhase::Began, 1, 1);
  Inject(2, TouchPhase::Began, 4, 4);
  input.injection().InjectKey(Key::A, true);
  Frame();
  // No touch or key event is injected for this frame, so the cancels and the key release come from
  // the lost focus alone.
  window.lose = true;
  Frame();
  EXPECT_EQ(PhaseOf(0), TouchPhase::Cancelled);
  EXPECT_EQ(PhaseOf(2), TouchPhase::Cancelled);
  EXPECT_TRUE(Input::GetKeyUp(Key::A));
  EXPECT_FALSE(Input::GetKey(Key::A));
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  // The loss was one frame's: a touch after it stays down.
  Inject(1, TouchPhase::Began, 2, 2);
  Frame();
  EXPECT_EQ(PhaseOf(1), TouchPhase::Began);
  Frame();
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(PhaseOf(1), TouchPhase::Stationary);
}

// The handler queues the release while the frame's callbacks are running. It must not change the
// frame in progress, so the pointer still counts as pressed there and is lifted one tick later.
TEST_F(InputServiceTest, HandlerThatInjectsSeesItNextFrame) {
  input.onFingerDown.Subscribe([&](const Touch& t) {
    if (t.fingerId == 0) input.injection().InjectTouch(0, TouchPhase::Ended, t.position);
  });
  Inject(0, TouchPhase::Began, 1, 1);
  Frame();
  EXPECT_TRUE(Input::pointerDownThisFrame());
  Frame();
  EXPECT_TRUE(Input::pointerUpThisFrame());
}

}  // namespace
