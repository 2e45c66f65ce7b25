#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/InjectedInput.h"
#include "engine/input/InputService.h"
#include "engine/ui/Text.h"
#include "game/frame/ScoreManager.h"
#include "support/GameTestContext.h"

namespace {

// The sandbox as a user tries it: drag to steer the marker, press C for a coin burst.
TEST(SandboxSceneTest, DraggingSteersTheMarkerAndTheDebugKeyBurstsCoinsIntoTheMoney) {
  kvtest::GameTestContext context;
  context.LoadScene("sandbox");
  engine::GameObject* marker = context.Find("Track/Marker");
  ASSERT_NE(marker, nullptr);

  context.TouchDown(0, {540, 700});
  context.Step();
  for (int i = 1; i <= 60; ++i) {
    context.TouchMove(0, {540.0f + 20.0f * static_cast<float>(i), 700});
    context.Step();
  }
  context.TouchUp(0, {1740, 700});
  context.Step();
  // 15 x 0.02 = 0.3 units per frame at most, so 60 frames of dragging reach the bound.
  EXPECT_FLOAT_EQ(marker->transform().localPosition().x, 3.2f);

  auto* score = context.FindComponent<KelvorCore::Scripts::ScoreManager>("Sandbox/Score");
  auto* label = context.FindComponent<engine::ui::Text>("UI/Money");
  ASSERT_NE(score, nullptr);
  ASSERT_NE(label, nullptr);
  context.input().injection().InjectKey(engine::Key::C, true);
  context.Step();
  context.input().injection().InjectKey(engine::Key::C, false);
  context.Step();
  EXPECT_EQ(score->GameScore(), 0);
  context.StepSeconds(1.0f);
  EXPECT_EQ(score->GameScore(), 60);
  EXPECT_EQ(label->text, "60");
}

}  // namespace
