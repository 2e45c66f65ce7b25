/*
 * Feeds pairs of touch start and end events straight into a swipe controller and checks which
 * direction it keeps. The times travel inside the events, so no frames are stepped. A rejected
 * swipe shows only as a direction that did not change, so the table test first sets a known
 * direction and then makes the flick under test.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/input/SwipeInputController.h"
#include "support/GameTestContext.h"

namespace {

using KelvorCore::Scripts::SwipeInputController;
using KelvorCore::Scripts::SwipeType;
using KelvorCore::Scripts::TouchEventArgs;

TEST(SwipeInputControllerTest, ClassifiesBySwipeDistanceTimeAndDirection) {
  struct Case {
    const char* name;
    engine::Vector2 delta;
    float seconds;
    // Accepted cases expect a direction other than `before`, and rejected ones expect `before`
    // itself, so neither can pass by accident.
    SwipeType before, after;
  };
  const Case cases[] = {
      {"right, quick", {50, 0}, 0.08f, SwipeType::Up, SwipeType::Right},
      {"left, quick", {-50, 0}, 0.08f, SwipeType::Up, SwipeType::Left},
      {"up, quick", {0, 50}, 0.08f, SwipeType::Left, SwipeType::Up},
      {"down, quick", {0, -50}, 0.05f, SwipeType::Left, SwipeType::Down},
      {"right within 25 degrees", {50, 20}, 0.08f, SwipeType::Up, SwipeType::Right},
      {"right, too slow", {50, 0}, 0.2f, SwipeType::Up, SwipeType::Up},
      {"diagonal at 45 degrees", {50, 50}, 0.08f, SwipeType::Left, SwipeType::Left},
      {"too short", {0.1f, 0}, 0.05f, SwipeType::Up, SwipeType::Up},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kvtest::GameTestContext context;
    engine::GameObject& object = engine::GameObject::Create("Swipe");
    auto& swipe = object.AddComponent<SwipeInputController>();
    auto flick = [&](engine::Vector2 delta, float seconds) {
      swipe.StartTouch(object, TouchEventArgs({500, 500}, 1.0f));
      swipe.EndTouch(object, TouchEventArgs(engine::Vector2{500, 500} + delta, 1.0f + seconds));
    };
    flick(c.before == SwipeType::Up ? engine::Vector2{0, 50} : engine::Vector2{-50, 0}, 0.05f);
    ASSERT_EQ(swipe.Swipe(), c.before);
    flick(c.delta, c.seconds);
    EXPECT_EQ(swipe.Swipe(), c.after);
    EXPECT_FALSE(swipe.TouchStarted());
  }
}

TEST(SwipeInputControllerTest, DisabledInputKeepsTheLastSwipe) {
  kvtest::GameTestContext context;
  engine::GameObject& object = engine::GameObject::Create("Swipe");
  auto& swipe = object.AddComponent<SwipeInputController>();
  swipe.SetDisableInput(true);
  swipe.StartTouch(object, TouchEventArgs({500, 500}, 1.0f));
  swipe.EndTouch(object, TouchEventArgs({500, 600}, 1.05f));
  // A fresh controller already reads Left. The flick went 100 pixels up in 0.05 s, so had it been
  // taken the value would be Up.
  EXPECT_EQ(swipe.Swipe(), SwipeType::Left);
  EXPECT_FALSE(swipe.TouchStarted());
}

}  // namespace
