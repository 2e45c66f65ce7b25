// A tray's own presentation: text, size and colour from its value, carried or loose.
#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLabel.h"
#include "RunnerTestKit.h"

namespace {

using CollectableStackTest = kvtest::RunnerTest;

engine::Color Rgb(uint32_t hex) {
  return engine::Color{static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
                       static_cast<float>(hex & 0xff) / 255.0f, 1.0f};
}

void ExpectColor(engine::Color actual, engine::Color expected, const char* what) {
  EXPECT_NEAR(actual.r, expected.r, 0.01f) << what;
  EXPECT_NEAR(actual.g, expected.g, 0.01f) << what;
  EXPECT_NEAR(actual.b, expected.b, 0.01f) << what;
}

TEST_F(CollectableStackTest, ValueShowsAsTextSizeAndTheGradientOfItsSignAndState) {
  struct Case {
    int value;
    bool carried;
    uint32_t colour;  // the gradient's colour at the value
    float scale;
  };
  // maxScoreForScales 100; sizes from 0.8 (t 0) over 1.25 (t 0.5) to 1.6 (t 1).
  const Case cases[] = {
      {0, true, 0x7BD389, 0.8f},     {100, true, 0xEF476F, 1.6f},  {250, true, 0xEF476F, 1.6f},
      {0, false, 0x9CDEA7, 0.8f},    {100, false, 0xF37593, 1.6f}, {-100, true, 0x5E4B8B, 0.8f},
      {-100, false, 0x8678A8, 0.8f}, {50, true, 0xFFB854, 1.25f},
  };
  for (const Case& c : cases) {
    CollectableStack& tray = PlaceTray(c.value, {0, 0, 200});
    if (c.carried) tray.AddToPlayer(false);
    context.StepSeconds(0.25f);
    SCOPED_TRACE(::testing::Message() << "value " << c.value << (c.carried ? " carried" : " loose"));
    EXPECT_EQ(tray.IsCollected, c.carried);
    EXPECT_EQ(tray.ValueText()->text, std::to_string(c.value));
    EXPECT_NEAR(tray.transform().localScale().x, c.scale, 0.01f);
    ExpectColor(tray.baseRenderer->baseColor(), Rgb(c.colour), "base colour");
    if (c.carried) tray.OnWallHit();
    context.Step();
  }
}

TEST_F(CollectableStackTest, ANegativeTrayIsSizedFromMinusMaxToZeroSoMinusOneIsNearlyFullSize) {
  CollectableStack& tray = PlaceTray(-1, {0, 0, 200});
  context.StepSeconds(0.25f);
  EXPECT_NEAR(tray.transform().localScale().x, 1.6f, 0.02f);
  EXPECT_EQ(&tray.ColorGradient(), &tray.negativeGradientColorCollectable);
  // The spacing its slot gets follows its size at the moment of the call.
  tray.AddToPlayer(false);
  EXPECT_NEAR(player()->frontCollectableHolderPointsList[1]->FollowTarget->offset.z, 1.6f * 0.5f + 1.0f, 0.02f);
}

TEST_F(CollectableStackTest, SpawnDamageShowsTheGainAndScoresItButLeavesTheTextUntilTheNextRefresh) {
  Carry({5});
  CollectableStack* tray = Column()[1];
  player()->SetCurrentScoreValue(0);
  tray->SpawnDamage(10, true, true, false);
  EXPECT_EQ(tray->TotalValue, 15);
  EXPECT_EQ(tray->ValueText()->text, "5");
  EXPECT_EQ(player()->CurrentScoreValue(), 10);
  EXPECT_EQ(player()->scoreLabelTextField->text, "10");
  tray->UpdateLocalCollectable();
  EXPECT_EQ(tray->ValueText()->text, "15");
  // A loose tray takes no damage.
  CollectableStack& loose = PlaceTray(3, {0, 0, 200});
  loose.SpawnDamage(10, true, true, false);
  EXPECT_EQ(loose.TotalValue, 3);
}

}  // namespace
