/*
 * Steps a screen fader frame by frame and checks its alpha, its image and its fading flag.
 * FadeInOut raises alpha to 1, holds it for waitDuration and brings it back to 0, with the image
 * enabled from the call until the screen is clear; Fade goes one way per call. Calls made while
 * alpha is moving are dropped, but the flag is off during the hold, so a call is accepted there.
 */
#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/frame/DesignerValue.h"
#include "game/frame/Fader.h"
#include "support/GameTestContext.h"

namespace {

using KelvorCore::Scripts::Fader;

// A fader with the default durations on a full-screen image, stepped at 60 frames per second.
class FaderTest : public ::testing::Test {
 protected:
  kvtest::GameTestContext context;
  // The order of these members matters: the image is looked up on the finished object, and the
  // fader comes last so that it finds its Image and CanvasGroup in place.
  engine::GameObject& object = MakeFaderObject();
  engine::ui::Image& image = *object.GetComponent<engine::ui::Image>();
  Fader& fader = object.AddComponent<Fader>();

  static engine::GameObject& MakeFaderObject() {
    engine::GameObject& go = engine::GameObject::Create("Fader");
    go.AddComponent<engine::ui::Image>().SetEnabled(false);
    // 0.7 is neither clear nor covered, so the 0 seen in the first test shows that the fader
    // itself resets alpha.
    go.AddComponent<engine::ui::CanvasGroup>().alpha = 0.7f;
    return go;
  }
};

TEST_F(FaderTest, StartsClearAndNeedsItsImageAndCanvasGroup) {
  EXPECT_EQ(fader.Alpha(), 0.0f);
  engine::LogCapture log;
  engine::GameObject& bare = engine::GameObject::Create("Bare");
  bare.AddComponent<Fader>();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "FadeImg not found! From Fader!"));
  engine::GameObject& imageOnly = engine::GameObject::Create("ImageOnly");
  // With an image present the fader gets past its first check, which lets the second error, about
  // the canvas group, show up.
  imageOnly.AddComponent<engine::ui::Image>();
  imageOnly.AddComponent<Fader>();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "CanvasGroup not found! From Fader!"));
}

TEST_F(FaderTest, FadeInOutCoversHoldsAndUncovers) {
  fader.waitDuration = 0.25f;
  const float start = engine::Time::time();
  fader.FadeInOut();
  EXPECT_TRUE(image.enabled());
  EXPECT_TRUE(fader.IsFading());
  float lastAlpha = 0.0f;
  // -1 means not seen yet, so each time is recorded once, at the first frame that qualifies.
  float coveredAt = -1.0f;
  float clearAt = -1.0f;
  while (engine::Time::time() - start < 1.5f) {
    context.Step();
    const float t = engine::Time::time() - start;
    if (t < 0.5f) {
      EXPECT_GE(fader.Alpha(), lastAlpha);  // only rising while it fades in
    }
    if (coveredAt < 0 && fader.Alpha() == 1.0f) coveredAt = t;
    // Alpha is also 0 before the fade begins, so a clear screen counts only after a covered one.
    // The exact comparisons need the fade to land precisely on 1 and 0.
    if (coveredAt >= 0 && clearAt < 0 && fader.Alpha() == 0.0f) clearAt = t;
    lastAlpha = fader.Alpha();
  }
  // Covered after the fade in, uncovered a wait and a fade out later.
  EXPECT_NEAR(coveredAt, 0.5f, 0.05f);
  // Half a second of fade in, 0.25 s of hold and half a second of fade out add up to 1.25 s.
  EXPECT_NEAR(clearAt, 1.25f, 0.05f);
  EXPECT_FALSE(image.enabled());
  EXPECT_FALSE(fader.IsFading());
}

TEST_F(FaderTest, CallsWhileFadingAreIgnoredButTheCoveredWaitAcceptsOne) {
  fader.waitDuration = 0.5f;
  fader.FadeInOut();
  context.StepSeconds(0.2f);
  fader.FadeInOut();  // ignored: the fade in runs
  fader.Fade();       // ignored too
  // 0.2 + 0.45 = 0.65 s, between the end of the fade in at 0.5 s and the end of the hold at 1.0 s.
  context.StepSeconds(0.45f);  // inside the covered wait
  ASSERT_FALSE(fader.IsFading());
  ASSERT_EQ(fader.Alpha(), 1.0f);
  // The first routine is still waiting when this one starts, so the two overlap. Whatever their
  // interplay, the screen must end up clear with the image off.
  fader.FadeInOut();  // a second routine
  EXPECT_TRUE(fader.IsFading());
  context.StepSeconds(2.0f);
  EXPECT_EQ(fader.Alpha(), 0.0f);
  EXPECT_FALSE(image.enabled());
}

TEST_F(FaderTest, LongerFadeOutRunsItsFullDurationToClear) {
  fader.fadeOutDuration = 1.0f;
  fader.FadeInOut();
  // Half a second of fade in, then half of the one-second fade out. A fade out that used the
  // shorter fade-in time would already be clear here.
  context.StepSeconds(0.5f + 0.5f);
  EXPECT_GT(fader.Alpha(), 0.0f);
  EXPECT_LT(fader.Alpha(), 1.0f);
  context.StepSeconds(0.55f);
  EXPECT_EQ(fader.Alpha(), 0.0f);
}

TEST_F(FaderTest, FadeTogglesInThenOut) {
  fader.Fade();
  EXPECT_TRUE(image.enabled());
  context.StepSeconds(0.6f);
  EXPECT_EQ(fader.Alpha(), 1.0f);
  context.StepSeconds(0.2f);
  // Covered, the fader takes the second call as the way out; the direction follows from its state,
  // not from an argument.
  fader.Fade();
  context.StepSeconds(0.6f);
  EXPECT_EQ(fader.Alpha(), 0.0f);
}

TEST_F(FaderTest, ZeroDurationsStillArrive) {
  // With no time to interpolate over, a single frame still has to bring alpha to exactly 1.
  fader.fadeInDuration = 0.0f;
  fader.fadeOutDuration = 0.0f;
  fader.Fade();
  context.Step();
  EXPECT_EQ(fader.Alpha(), 1.0f);
}

}  // namespace

namespace {

// A designer's wait of an hour would leave the player behind a black screen: held to the longest
// screen wait, with one warning naming the field; a negative one reads as none.
TEST_F(FaderTest, AnOutOfRangeDurationIsHeldToTheLongestScreenWaitWithOneWarning) {
  // Clears what DesignerValue kept from earlier tests, so the count of exactly two warnings holds
  // in whatever order the tests run.
  KelvorCore::Scripts::DesignerValue::ResetForTests();
  fader.waitDuration = 3600.0f;
  fader.fadeOutDuration = -2.0f;
  engine::LogCapture log;
  const float start = engine::Time::time();
  fader.FadeInOut();
  while (image.enabled() && engine::Time::time() - start < 60.0f) context.Step();
  EXPECT_FALSE(image.enabled());
  // The total is 0.5 s of fade in plus the limited wait; the fade out of -2 counts as zero and
  // adds nothing. The 60 s bound on the loop keeps a fader that never clears from hanging the
  // test.
  EXPECT_NEAR(engine::Time::time() - start, 0.5f + KelvorCore::Scripts::DesignerValue::kMaxScreenSeconds, 0.1f);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Fader.waitDuration is 3600"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Fader.fadeOutDuration is -2"));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
}

}  // namespace
