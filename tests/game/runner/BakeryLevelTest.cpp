// A bakery stretch (content/tests/runner/BakeryLevel.json, once the second shipped level),
// replayed headless through the real game scene: a finger held from the start and never moved
// keeps the runner on the centre line, through the dough machine, the cream machine, the bake
// gate, the adding door, a multiply operator and the subtracting door. The main tray after that
// stretch is what the track's own numbers give.
#include <gtest/gtest.h>

#include "RunnerTestKit.h"

namespace {

class BakeryLevelTest : public kvtest::RunnerTest {
 protected:
  void SetUp() override {
    fixture = "tests/runner/BakeryLevel.json";
    RunnerTest::SetUp();
  }
};

TEST_F(BakeryLevelTest, TheCentreLineEndsItsStretchWithTheMainTrayTheTrackNumbersGive) {
  ASSERT_EQ(Main()->TotalValue, 10) << "the level's start value";
  context.PlayScript(R"([{"t": 0.05, "finger": 0, "phase": "began", "x": 540, "y": 1200}])");
  // Past the subtracting door at z 150 and the trays it took, before the hazards further on.
  for (int i = 0; i < 3000 && holder().position().z < 156.0f; ++i) context.Step();
  ASSERT_GE(holder().position().z, 156.0f);
  EXPECT_NEAR(player()->transform().position().x, 0.0f, 1e-4f) << "never steered";
  // Three dough trays of 3 gain dough 5, cream 4 and bake 6 (z 12-49); the adding door folds
  // them into the 10 (z 58); a tray of 2 then the multiply operator (z 68, 72); the grown main
  // tray also gathers the -6 beside the line (z 89) and the four 4s (z 108-117), which the
  // subtracting door takes off again (z 150).
  const int doughTray = 3 + 5 + 4 + 6;
  const int expected = (10 + 3 * doughTray) * 2 - (-6) - 4 * 4;
  EXPECT_EQ(ColumnValues(), (std::vector<int>{expected}));
}

}  // namespace
