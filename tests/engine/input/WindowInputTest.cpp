#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/input/WindowInput.h"

using engine::Input;
using engine::Key;
using engine::TouchPhase;
using engine::Vector2;

namespace {

class WindowInputTest : public ::testing::Test {
 protected:
  engine::Engine engine;
  engine::InputService& input = engine.GetOrAddService<engine::InputService>();
  engine::WindowInput& window = input.EmplaceBackend<engine::WindowInput>();
  // A 540 x 960 window on a 2x screen: 1080 x 1920 pixels.
  void SetUp() override { window.SetWindowSize({540, 960}, {1080, 1920}); }
  void Frame() { engine.Tick(0.02f); }
};

TEST_F(WindowInputTest, MouseIsFingerZeroInPixelsFromTheBottomLeft) {
  window.OnCursorPosition(100, 10);
  window.OnMouseButton(0, true);
  Frame();
  ASSERT_TRUE(Input::pointerDownThisFrame());
  EXPECT_EQ(Input::pointerPosition(), Vector2(200, 1900));
  window.OnCursorPosition(110, 10);  // moves while held are finger moves
  window.OnMouseButton(1, true);     // other buttons are not fingers
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20, 0));
  window.OnMouseButton(0, false);
  window.OnCursorPosition(300, 300);  // moves after release are not
  Frame();
  EXPECT_TRUE(Input::pointerUpThisFrame());
  EXPECT_EQ(Input::pointerPosition(), Vector2(220, 1900));
}

TEST_F(WindowInputTest, HeldKeySimulatesASecondFingerAtTheCursor) {
  window.OnCursorPosition(50, 50);
  window.OnKey(Key::LeftAlt, true);
  window.OnCursorPosition(60, 60);
  window.OnMouseButton(0, true);
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(120, 1800));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).position, Vector2(100, 1820));
  EXPECT_TRUE(Input::GetKeyDown(Key::LeftAlt));
  window.OnKey(Key::LeftAlt, false);
  Frame();
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::pointerHeld());
}

TEST_F(WindowInputTest, TouchIdsMapToTheLowestFreeFinger) {
  window.OnTouch(9001, TouchPhase::Began, 10, 10);
  window.OnTouch(42, TouchPhase::Began, 20, 20);
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(20, 1900));  // 9001 -> finger 0
  EXPECT_EQ(Input::GetTouch(1).position, Vector2(40, 1880));  // 42 -> finger 1
  window.OnTouch(9001, TouchPhase::Ended, 10, 10);
  Frame();
  EXPECT_TRUE(Input::pointerUpThisFrame());
  window.OnTouch(7, TouchPhase::Began, 30, 30);  // finger 0 is free again
  window.OnTouch(42, TouchPhase::Moved, 25, 20);
  window.OnTouch(555, TouchPhase::Moved, 1, 1);  // unknown ids are ignored
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(60, 1860));
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
}

TEST_F(WindowInputTest, FocusLossCancelsTheMouseFinger) {
  window.OnMouseButton(0, true);
  window.OnKey(Key::LeftAlt, true);
  Frame();
  window.OnFocus(false);
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Cancelled);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Cancelled);
  window.OnFocus(true);
  window.OnMouseButton(0, false);  // the release of a button cancelled by the focus loss
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  window.OnMouseButton(0, true);
  Frame();
  EXPECT_TRUE(Input::pointerDownThisFrame());
}

}  // namespace
