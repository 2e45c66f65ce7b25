// The sandbox's showcase of the framework modules, as a user tries it: coins from the debug key,
// the marker steered onto the gate zone (which spends the money and opens the gate), onto the
// flash pad, and three customers queueing at the counter.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/InjectedInput.h"
#include "engine/input/InputService.h"
#include "engine/render/TextLabel.h"
#include "game/ai/AIQueueCustomer.h"
#include "game/frame/ScoreManager.h"
#include "game/modules/DetectorFlash.h"
#include "game/services/CameraManager.h"
#include "game/zones/DefaultZone.h"
#include "game/zones/ZoneCameraFocus.h"
#include "support/GameTestContext.h"

namespace {

using KelvorCore::Scripts::AIQueueCustomer;

constexpr const char* kCustomers[] = {"Showcase/CustomerRed", "Showcase/CustomerBlue", "Showcase/CustomerGreen"};

// Press and release each get a frame of their own, so the game sees the key go down and then up.
// Released within the same frame, the press could go unnoticed.
void PressCoinKey(kvtest::GameTestContext& context) {
  context.input().injection().InjectKey(engine::Key::C, true);
  context.Step();
  context.input().injection().InjectKey(engine::Key::C, false);
  context.Step();
}

// A drag of finger 0 across the screen at the height of the play area, 20 px a frame.
void Drag(kvtest::GameTestContext& context, float fromX, float toX) {
  context.TouchDown(0, {fromX, 700});
  context.Step();
  // From 540 to 1740 this makes 1200 / 20 = 60 moves. A distance under 20 px gives no moves at
  // all, only the touch down and up.
  const int steps = static_cast<int>(std::abs(toX - fromX) / 20.0f);
  for (int i = 1; i <= steps; ++i) {
    // Worked out from the start each time instead of added up, so the last move lands on toX.
    context.TouchMove(0, {fromX + (toX - fromX) * static_cast<float>(i) / static_cast<float>(steps), 700});
    context.Step();
  }
  context.TouchUp(0, {toX, 700});
  context.Step();
}

TEST(SandboxShowcaseTest, TheMarkerPaysTheGateZoneWithItsCoinsAndTheBuiltGateStaysOpenAfterARestart) {
  // The process ID keeps test runs that share the temporary folder apart.
  const auto data = std::filesystem::temp_directory_path() / ("kv_showcase_" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  {
    // The inner block ends this game before the next one opens the same folder, which makes the
    // second context a restart.
    kvtest::GameTestContext context({.dataFolder = data});
    context.LoadScene("sandbox");
    auto* zone = context.FindComponent<KelvorCore::GenericSystems::DefaultZone>("Showcase/GateZone");
    auto* cost = context.FindComponent<engine::render::TextLabel>("Showcase/GateZone/Cost");
    auto* score = context.FindComponent<KelvorCore::Scripts::ScoreManager>("Sandbox/Score");
    ASSERT_NE(zone, nullptr);
    ASSERT_NE(cost, nullptr);
    engine::GameObject* open = context.Find("Showcase/Gate/Open");
    engine::GameObject* closed = context.Find("Showcase/Gate/Closed");
    EXPECT_EQ(cost->text, "20");
    EXPECT_FALSE(open->activeSelf());

    // Without money the marker stands on the zone for nothing.
    Drag(context, 540, 1740);
    context.StepSeconds(3.0f);
    EXPECT_EQ(zone->CurrentCollectedZoneCost(), 0);

    PressCoinKey(context);
    context.StepSeconds(1.5f);
    // One press of the key is worth 60. The pause before it lets the coins reach the score.
    ASSERT_EQ(score->GameScore(), 60);
    // Enough for all 20 units, since the rhythm speeds up while the marker stays. The zone takes
    // its 20 and no more, so 40 of the 60 remain.
    context.StepSeconds(14.0f);
    EXPECT_TRUE(zone->IsZoneCompleted());
    // Paid: the price tag goes.
    EXPECT_EQ(cost->text, "0");
    EXPECT_FALSE(cost->gameObject().activeSelf());
    EXPECT_EQ(score->GameScore(), 40);
    EXPECT_TRUE(open->activeSelf());
    EXPECT_FALSE(closed->activeSelf());
    // Compares the raw text of the save file, so the order and spelling of the fields count as
    // well as their values. A change to either would break saves already written.
    EXPECT_NE(context.SaveFileBytes().find(
                  R"("zoneSaveDataList":[{"ID":"SandboxGateZone","OldID":"","IsPurchased":true,"currentCost":20,"IsOpen":false}],"hapticDisabled":false)"),
              std::string::npos)
        << context.SaveFileBytes();
  }
  {
    kvtest::GameTestContext context({.dataFolder = data});
    context.LoadScene("sandbox");
    // The zone reads its record when it starts, so one frame is enough for the gate to open
    // without a new payment.
    context.Step();
    EXPECT_TRUE(context.FindComponent<KelvorCore::GenericSystems::DefaultZone>("Showcase/GateZone")->IsZoneCompleted());
    EXPECT_TRUE(context.Find("Showcase/Gate/Open")->activeSelf());
    EXPECT_FALSE(context.Find("Showcase/Gate/Closed")->activeSelf());
  }
  std::filesystem::remove_all(data);
}

// A zone's camera focus turns the sandbox's camera to the gate for a while and back.
TEST(SandboxShowcaseTest, AZoneCameraFocusShowsTheGateForAWhileAndTellsWhenItIsDone) {
  kvtest::GameTestContext context;
  context.LoadScene("sandbox");
  engine::GameObject* zone = context.Find("Showcase/GateZone");
  auto& focus = zone->AddComponent<KelvorCore::GenericSystems::ZoneCameraFocus>();
  focus.focusTransform = context.Find("Showcase/Gate")->transform();
  int ends = 0;
  focus.onFocusEnd.AddListener([&] { ++ends; });
  auto* camera = context.FindComponent<KelvorCore::Scripts::CameraManager>("Sandbox/CameraRig");
  ASSERT_NE(camera, nullptr);
  context.Step();
  // Kept to compare with at the end. It must differ from Special1, or the switch and the return
  // would prove nothing.
  const auto before = camera->CurrentCameraState();
  ASSERT_NE(before, KelvorCore::Scripts::CameraStateHelper::Special1);
  EXPECT_EQ(focus.MyZone(), zone->GetComponent<KelvorCore::GenericSystems::DefaultZone>());
  focus.Focus();
  EXPECT_EQ(camera->CurrentCameraState(), KelvorCore::Scripts::CameraStateHelper::Special1);
  // The camera state switches at once, but the end event comes between 0.5 s and 0.7 s after the
  // call. It therefore fires before the camera has returned, which the last check waits for.
  context.StepSeconds(0.5f);
  EXPECT_EQ(ends, 0);
  context.StepSeconds(0.2f);
  EXPECT_EQ(ends, 1);
  // 1 s to get there, 1.2 s on the gate, then back to where the camera was.
  context.StepSeconds(3.5f);
  EXPECT_EQ(camera->CurrentCameraState(), before);
}

TEST(SandboxShowcaseTest, TheFlashPadLightsUpWhenTheMarkerRunsOntoItAndFades) {
  kvtest::GameTestContext context;
  context.LoadScene("sandbox");
  auto* flash = context.FindComponent<KelvorCore::GenericSystems::DetectorFlash>("Showcase/FlashPad");
  ASSERT_NE(flash, nullptr);
  // Shows that the pad is dark before the marker moves, so any glow measured later comes from the
  // drag.
  context.StepSeconds(0.5f);
  EXPECT_EQ(flash->Glow(), 0.0f);
  float brightest = 0.0f;
  context.TouchDown(0, {1000, 700});
  context.Step();
  // Fifty moves of 20 px lead from 1000 to the left edge at 0. The glow is sampled on each frame
  // because it starts to fade soon after the marker enters, and a single look at the end could
  // miss the peak.
  for (int i = 1; i <= 50; ++i) {
    context.TouchMove(0, {1000.0f - 20.0f * static_cast<float>(i), 700});
    context.Step();
    brightest = std::max(brightest, flash->Glow());
  }
  context.TouchUp(0, {0, 700});
  EXPECT_GT(brightest, 0.8f);
  context.StepSeconds(1.5f);
  // An exact zero: the fade has to finish, not just come close.
  EXPECT_EQ(flash->Glow(), 0.0f);
  // Staying on the pad does not flash again: only entering does.
  context.StepSeconds(1.0f);
  EXPECT_EQ(flash->Glow(), 0.0f);
}

TEST(SandboxShowcaseTest, ThreeCustomersLineUpAtTheCounterAndAreServedInTurnAgainAndAgain) {
  kvtest::GameTestContext context;
  context.LoadScene("sandbox");
  auto* counter = context.FindComponent<KelvorCore::Scripts::AIQueueObject>("Showcase/Counter");
  ASSERT_NE(counter, nullptr);
  int longestLine = 0;
  int maxQueueCount = 0;
  // 1800 frames, or 30 seconds at 60 frames a second, long enough for each customer to be served
  // more than once.
  for (int frame = 0; frame < 60 * 30; ++frame) {
    context.Step();
    int inLine = 0;
    int serving = 0;
    for (const char* path : kCustomers) {
      const AIQueueCustomer::Phase phase = context.FindComponent<AIQueueCustomer>(path)->phase();
      // Being in line covers waiting, walking to the front and being served; in other phases a
      // customer does not count.
      inLine += phase == AIQueueCustomer::Phase::Waiting || phase == AIQueueCustomer::Phase::GoingToFront ||
                phase == AIQueueCustomer::Phase::Served;
      serving += phase == AIQueueCustomer::Phase::Served;
    }
    // Stops at the first frame that breaks the rule, instead of reporting it for each frame that
    // follows.
    ASSERT_LE(serving, 1) << "one customer at the counter at a time (frame " << frame << ")";
    longestLine = std::max(longestLine, inLine);
    maxQueueCount = std::max(maxQueueCount, counter->QueueCount());
  }
  // All three must have been in line in the same frame at least once; otherwise the limit of one
  // served at a time would have been tested with less of a queue.
  EXPECT_EQ(longestLine, 3);
  EXPECT_LE(maxQueueCount, 3);
  // Two servings each show that customers join the line again after their turn, and that none is
  // left out.
  for (const char* path : kCustomers) EXPECT_GE(context.FindComponent<AIQueueCustomer>(path)->ServedCount(), 2) << path;
}

}  // namespace
