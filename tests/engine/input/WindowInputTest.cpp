/*
 * Feeds hand-made mouse, key, touch and focus events to a window input backend and checks what the
 * static Input queries report afterwards. Each test pushes events through the window listener
 * interface, or through the backend's own OnTouch, then ticks the engine and only then reads
 * Input. Order matters: the events given between two ticks show up together in the next one, so a
 * press and its release belong to different frames when both must be seen.
 */
#include <gtest/gtest.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/input/WindowInput.h"

using engine::Input;
using engine::Key;
using engine::TouchPhase;
using engine::Vector2;

namespace {

// The members initialise in declaration order and each needs the one before it: the engine
// supplies the service, the service creates the backend, and the listener is the same backend seen
// through its base interface. GoogleTest builds a new fixture for each test, so no finger or key
// stays down from an earlier one.
class WindowInputTest : public ::testing::Test {
 protected:
  engine::Engine engine;
  engine::InputService& input = engine.GetOrAddService<engine::InputService>();
  engine::WindowInput& window = input.EmplaceBackend<engine::WindowInput>();
  // Called the way the renderer's window calls its listeners.
  engine::render::WindowListener& listener = window;
  // Events become readable through Input only after this tick, so call it between feeding and
  // checking.
  void Frame() { engine.Tick(0.02f); }
};

TEST_F(WindowInputTest, LeftButtonIsFingerZero) {
  listener.OnMouseMove({200, 1900});
  listener.OnMouseButton(GLFW_MOUSE_BUTTON_LEFT, true, {200, 1900});
  Frame();
  ASSERT_TRUE(Input::pointerDownThisFrame());
  EXPECT_EQ(Input::pointerPosition(), Vector2(200, 1900));
  listener.OnMouseMove({220, 1900});  // moves while held are finger moves
  listener.OnMouseButton(GLFW_MOUSE_BUTTON_RIGHT, true, {220, 1900});  // other buttons are not fingers
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // The delta is 220 - 200 = 20 in x since the last frame. The touch count of 1 above also shows
  // that the right button added no finger.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20, 0));
  // The release reports where it happened, even without a move before it.
  listener.OnMouseButton(GLFW_MOUSE_BUTTON_LEFT, false, {230, 1890});
  listener.OnMouseMove({300, 300});  // moves after the release are not
  Frame();
  EXPECT_TRUE(Input::pointerUpThisFrame());
  // The release position wins over both the last held position (220, 1900) and the later move to
  // (300, 300).
  EXPECT_EQ(Input::pointerPosition(), Vector2(230, 1890));
}

// The second finger stays where the cursor was when the key went down, (100, 1820), while finger 0
// goes down where the button was pressed, (120, 1800).
TEST_F(WindowInputTest, HeldKeySimulatesASecondFingerAtTheCursor) {
  listener.OnMouseMove({100, 1820});
  // A key event carries no position, so the backend has to remember the last mouse move for this
  // finger.
  listener.OnKey(GLFW_KEY_LEFT_ALT, true);
  listener.OnMouseMove({120, 1800});
  listener.OnMouseButton(GLFW_MOUSE_BUTTON_LEFT, true, {120, 1800});
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(120, 1800));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).position, Vector2(100, 1820));
  // The key that drives the simulated finger still reaches the game as an ordinary key.
  EXPECT_TRUE(Input::GetKeyDown(Key::LeftAlt));
  // Letting go of the key ends finger 1 only; the mouse button is still down, so the pointer stays
  // held.
  listener.OnKey(GLFW_KEY_LEFT_ALT, false);
  Frame();
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::pointerHeld());
}

TEST_F(WindowInputTest, GlfwKeysMapToGameKeys) {
  struct Case {
    int glfw;
    std::optional<Key> key;
  };
  // The cases sit at the ends of the letter, digit and function key ranges, where an off-by-one
  // would show. F13 comes right after the last mapped function key and must give no key.
  const Case cases[] = {{GLFW_KEY_A, Key::A},       {GLFW_KEY_Z, Key::Z},        {GLFW_KEY_0, Key::Num0},
                        {GLFW_KEY_9, Key::Num9},    {GLFW_KEY_F1, Key::F1},      {GLFW_KEY_F12, Key::F12},
                        {GLFW_KEY_ESCAPE, Key::Escape}, {GLFW_KEY_RIGHT_ALT, Key::RightAlt},
                        {GLFW_KEY_F13, std::nullopt}, {GLFW_KEY_KP_1, std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.glfw);
    EXPECT_EQ(engine::WindowInput::KeyFromGlfw(c.glfw), c.key);
  }
  listener.OnKey(GLFW_KEY_F1, true);
  // An unmapped key arriving through the listener must be dropped without disturbing F1 in the
  // same frame.
  listener.OnKey(GLFW_KEY_F13, true);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(Key::F1));
}

TEST_F(WindowInputTest, TouchIdsMapToTheLowestFreeFinger) {
  // Fingers are handed out by arrival, not by the size of the id: 9001 comes first and takes
  // finger 0.
  window.OnTouch(9001, TouchPhase::Began, {20, 1900});
  window.OnTouch(42, TouchPhase::Began, {40, 1880});
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(20, 1900));  // 9001 -> finger 0
  EXPECT_EQ(Input::GetTouch(1).position, Vector2(40, 1880));  // 42 -> finger 1
  listener.OnMouseButton(GLFW_MOUSE_BUTTON_LEFT, true, {5, 5});  // finger 0 is the touch's: ignored
  listener.OnMouseButton(GLFW_MOUSE_BUTTON_LEFT, false, {5, 5});
  // Ending this touch frees finger 0, while id 42 keeps finger 1 to the end of the test.
  window.OnTouch(9001, TouchPhase::Ended, {20, 1900});
  Frame();
  EXPECT_TRUE(Input::pointerUpThisFrame());
  window.OnTouch(7, TouchPhase::Began, {60, 1860});  // finger 0 is free again
  window.OnTouch(42, TouchPhase::Moved, {50, 1880});
  window.OnTouch(555, TouchPhase::Moved, {1, 1});  // unknown ids are ignored
  Frame();
  // Id 555 moved without ever beginning, so only ids 7 and 42 count.
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(60, 1860));
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
}

// The browser's page reports its touches through the window listener.
TEST_F(WindowInputTest, WindowTouchesAreRealTouches) {
  using engine::render::WindowTouchPhase;
  // The listener has its own phase type, so each phase is converted on its way to Input.
  listener.OnTouch(3, WindowTouchPhase::Began, {100, 900});
  listener.OnTouch(4, WindowTouchPhase::Began, {300, 900});
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  listener.OnTouch(3, WindowTouchPhase::Moved, {140, 900});
  // A cancelled touch is still listed for one frame, which is why the count below stays 2.
  listener.OnTouch(4, WindowTouchPhase::Cancelled, {300, 900});
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(40, 0));
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Cancelled);
  listener.OnTouch(3, WindowTouchPhase::Ended, {150, 900});
  Frame();
  EXPECT_TRUE(Input::pointerUpThisFrame());
  // The ended touch was reported in the frame before; one more tick is needed for it to leave the
  // list.
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(WindowInputTest, FocusLossCancelsTheMouseFinger) {
  listener.OnMouseButton(GLFW_MOUSE_BUTTON_LEFT, true, {1, 1});
  listener.OnKey(GLFW_KEY_LEFT_ALT, true);
  Frame();
  // Losing focus cancels both the mouse finger and the simulated one, with Cancelled rather than
  // Ended as the phase.
  listener.OnFocus(false);
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Cancelled);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Cancelled);
  listener.OnFocus(true);
  listener.OnMouseButton(GLFW_MOUSE_BUTTON_LEFT, false, {1, 1});  // the release of a cancelled press
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  // A new press after the cancelled one must start a touch as usual, so no leftover state may
  // block it.
  listener.OnMouseButton(GLFW_MOUSE_BUTTON_LEFT, true, {1, 1});
  Frame();
  EXPECT_TRUE(Input::pointerDownThisFrame());
}

}  // namespace
