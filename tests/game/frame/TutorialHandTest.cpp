// The tutorial's hand in the game scene slides left and right over the hint until the first
// touch, and keeps sliding when the game's time is stopped.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "support/GameTestContext.h"

namespace {

TEST(TutorialHandTest, SlidesLeftAndRightAroundItsPlace) {
  kvtest::GameTestContext context;
  context.LoadScene();
  auto* hand = context.FindComponent<engine::ui::RectTransform>("Game/UI/HUD/Tutorial/Hand");
  ASSERT_NE(hand, nullptr);
  const float y = hand->anchoredPosition.y;
  float lowest = hand->anchoredPosition.x, highest = lowest;
  int turns = 0;
  float previous = lowest, direction = 0;
  for (int i = 0; i < 180; ++i) {  // 3 s at 60 frames per second
    context.Step(1);
    const float x = hand->anchoredPosition.x;
    lowest = std::min(lowest, x);
    highest = std::max(highest, x);
    EXPECT_EQ(hand->anchoredPosition.y, y);
    const float now = x > previous ? 1.0f : x < previous ? -1.0f : direction;
    if (direction != 0 && now != direction) ++turns;
    direction = now;
    previous = x;
  }
  EXPECT_NEAR(lowest, -200.0f, 5.0f);
  EXPECT_NEAR(highest, 200.0f, 5.0f);
  EXPECT_GE(turns, 2) << "it goes back and forth";

  engine::Time::SetTimeScale(0.0f);
  const float before = hand->anchoredPosition.x;
  context.Step(10);
  EXPECT_NE(hand->anchoredPosition.x, before);
  engine::Time::SetTimeScale(1.0f);
}

}  // namespace
