// Timer buttons and the cooldown popup on the popup manager's chronometer.
#include "game/popups/TimerPopupButtonBase.h"

#include <gtest/gtest.h>

#include "PopupTestScene.h"
#include "engine/ui/Text.h"
#include "game/popups/CooldownPopupBase.h"
#include "game/popups/TimerText.h"

namespace {

using namespace kv_popup_test;

// The zero case and the negative case share one text: -3 is clamped to "0:00" rather than printed
// with a minus sign.
TEST(TimerText, MinutesAndTwoDigitSeconds) {
  const std::pair<int, const char*> cases[] = {{65, "1:05"}, {600, "10:00"}, {9, "0:09"}, {0, "0:00"}, {90, "1:30"},
                                               {59, "0:59"}, {-3, "0:00"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(ToTimerText(seconds), text) << seconds;
}

class TimerTest : public ::testing::Test, public PopupScene {
 protected:
  void SetUp() override { Start(); }
};

// The label rounds a partial second up instead of cutting it off: 45.12 s into 90 leaves 44.88 s,
// which must read "0:45".
TEST_F(TimerTest, ANinetySecondTimerReadsOneThirtyThenZeroAndFiresOnce) {
  engine::GameObject& object = engine::GameObject::Create("Timer", &popups().transform());
  auto& label = object.AddComponent<engine::ui::Text>();
  auto& timer = object.AddComponent<DefaultTimerButton>();
  timer.timerCounterTextField = engine::Ref<engine::ui::Text>(&label);
  int started = 0, finished = 0;
  timer.OnTimerStartedAction.Subscribe([&] { ++started; });
  timer.OnTimerFinishedAction.Subscribe([&] { ++finished; });

  timer.StartTimer(90);
  EXPECT_EQ(started, 1);
  EXPECT_TRUE(timer.EnableTimer);
  context.StepSeconds(0.12f);
  EXPECT_EQ(label.text, "1:30");
  context.StepSeconds(45.0f);
  EXPECT_EQ(label.text, "0:45");
  EXPECT_EQ(finished, 0);
  // This brings the total to 90.12 s, just past the end, so the finish has to come in this step.
  context.StepSeconds(45.0f);
  EXPECT_EQ(label.text, "0:00");
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(timer.EnableTimer);
  EXPECT_EQ(timer.CurrentChronometer, nullptr);
  // Five more seconds show that a finished timer has let go of its chronometer and cannot fire
  // again.
  context.StepSeconds(5.0f);
  EXPECT_EQ(finished, 1);
}

struct Boost : ICooldownTarget {
  std::string GetName() override { return "Boost"; }
  std::string GetSprite() override { return ""; }
  int32_t GetDuration() override { return 30; }
};

TEST_F(TimerTest, AThirtySecondCooldownCountsDownThenShrinksAwayInAQuarterSecond) {
  Boost boost;
  // The test starts the chronometer itself and hands it to the popup, which only follows it.
  auto chronometer = Chronometer::Start(popups(), 30.0f);
  CooldownPopupBase* popup = popups().OpenCooldownPopup(boost, chronometer);
  ASSERT_NE(popup, nullptr);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "a cooldown does not pause the game it counts";
  auto& counter = *popup->counterTextField;
  EXPECT_EQ(counter.text, "0:30") << "the whole duration before the first tick";
  EXPECT_EQ(popup->cooldownName->text, "Boost");
  context.StepSeconds(0.12f);
  EXPECT_EQ(counter.text, "0:30");
  context.StepSeconds(20.0f);
  EXPECT_EQ(counter.text, "0:10");
  // The total is now 30.02 s: the count has run out, but the popup must outlive it to play its
  // shrink.
  context.StepSeconds(9.9f);
  engine::GameObject& panel = *popup->midGroundImage;
  ASSERT_FALSE(popup->IsDestroyPending());
  // At 30.15 s the 0.25 s shrink is under way, so the panel is smaller yet still present. The next
  // step, to 30.40 s, goes past its end.
  context.StepSeconds(0.13f);
  EXPECT_LT(panel.transform().localScale().x, 1.0f) << "shrinking";
  EXPECT_FALSE(popup->IsDestroyPending());
  context.StepSeconds(0.25f);
  EXPECT_TRUE(OpenPopups().empty()) << "closed after the shrink";
}

}  // namespace
