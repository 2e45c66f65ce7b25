// Production machines: the order of dough, bake and cream on a tray's dough target, the
// slow-down while the nozzles find a target, the colour gate over the macaron pile and the fold
// entrance taking steering away.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/SkinnedMeshRenderer.h"
#include "game/runner/BakeGate.h"
#include "game/runner/ColorGate.h"
#include "game/runner/CreamMachine.h"
#include "game/runner/DoughMachine.h"
#include "game/runner/DoughTarget.h"
#include "game/runner/FoldingExit.h"
#include "game/runner/MacaronStack.h"
#include "RunnerTestKit.h"

namespace {

using Game::Scripts::InGame::BakeGate;
using Game::Scripts::InGame::CreamMachine;
using Game::Scripts::InGame::DoughMachine;
using Game::Scripts::InGame::DoughTarget;
using Game::Scripts::InGame::FoldingExit;
using Game::Scripts::InGame::MacaronStack;

class MachineTest : public kvtest::RunnerTest {
 protected:
  // A carried tray with a dough target on slot 1.
  DoughTarget& CarryDoughTray(int value) {
    auto made = engine::Instantiate(context.Prefab<CollectableStack>("prefabs/runner/TrayDough.json"),
                                    engine::Vector3{0, 0, 250}, engine::Quaternion::identity(), &level()->transform());
    EXPECT_TRUE(made);
    made.value()->collectPoint = value;
    context.Step();
    made.value()->AddToPlayer(false);
    context.Step();
    return *made.value()->GetComponent<DoughTarget>();
  }
  engine::GameObject& PlaceMachine(const std::string& name, float z) {
    return Place("prefabs/machines/" + name + ".json", {0, 0, z});
  }
  void RunPast(float z) {
    for (int i = 0; i < 1000 && holder().position().z < z; ++i) context.Step();
  }
};

TEST_F(MachineTest, ProductionStepsNeedDoughFirstComeInEitherOrderAndCountOnce) {
  struct Case {
    std::vector<const char*> machines;  // in the order the tray meets them
    bool dough, baked, creamed;
    std::vector<const char*> gains;  // the machines whose points the tray gains
  };
  const Case cases[] = {
      {{"BakeGate", "DoughMachine"}, true, false, false, {"DoughMachine"}},
      {{"DoughMachine", "CreamMachine", "BakeGate"}, true, true, true, {"DoughMachine", "CreamMachine", "BakeGate"}},
      {{"DoughMachine", "DoughMachine"}, true, false, false, {"DoughMachine"}},
      {{"CreamMachine", "BakeGate"}, false, false, false, {}},
  };
  StartRun();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.machines));
    DoughTarget& target = CarryDoughTray(10);
    CollectableStack& tray = *target.CollectableStack();
    EXPECT_FALSE(target.DoughSkinnedMeshRenderer()->gameObject().activeSelf());
    EXPECT_FALSE(target.CreamSkinnedMeshRenderer()->gameObject().activeSelf());
    const int score = player()->CurrentScoreValue();
    float z = tray.transform().position().z + 6.0f;
    int expected = 10;
    std::vector<engine::GameObject*> placed;
    for (const char* name : c.machines) {
      engine::GameObject& machine = PlaceMachine(name, z);
      placed.push_back(&machine);
      z += 8.0f;
    }
    for (const char* name : c.gains) {
      for (engine::GameObject* machine : placed) {
        if (machine->name() != name) continue;
        if (auto* dough = machine->GetComponentInChildren<DoughMachine>()) expected += dough->doughPoint;
        if (auto* cream = machine->GetComponentInChildren<CreamMachine>()) expected += cream->creamPoint;
        if (auto* bake = machine->GetComponentInChildren<BakeGate>()) expected += bake->bakePoint;
        break;
      }
    }
    RunPast(z + 2.0f);
    context.StepSeconds(1.2f);
    EXPECT_EQ(target.IsDoughFinished, c.dough);
    EXPECT_EQ(target.IsBakeFinished, c.baked);
    EXPECT_EQ(target.IsCreamFinished, c.creamed);
    EXPECT_EQ(tray.TotalValue, expected);
    EXPECT_EQ(tray.ValueText()->text, std::to_string(expected)) << "the tray shows what it is worth";
    EXPECT_EQ(player()->CurrentScoreValue() - score, expected - 10);
    EXPECT_EQ(target.DoughSkinnedMeshRenderer()->gameObject().activeSelf(), c.dough);
    EXPECT_EQ(target.CreamSkinnedMeshRenderer()->gameObject().activeSelf(), c.creamed);
    if (c.baked) {
      EXPECT_FLOAT_EQ(target.DoughSkinnedMeshRenderer()->GetBlendShapeWeight(0), 0.0f) << "deflated";
      EXPECT_EQ(target.DoughSkinnedMeshRenderer()->baseColor(),
                placed.back()->GetComponentInChildren<BakeGate>()->bakedDoughMat);
    } else if (c.dough) {
      EXPECT_FLOAT_EQ(target.DoughSkinnedMeshRenderer()->GetBlendShapeWeight(0), 100.0f) << "raw dough stays puffy";
    }
    tray.OnWallHit();
    context.Step();
  }
}

TEST_F(MachineTest, TheNozzlesSlowTheRunnerWhileTheyFindADoughTargetAndItRegainsSpeedAfter) {
  CarryDoughTray(1);
  StartRun();
  context.StepSeconds(1.5f);  // at full speed
  PlaceMachine("DoughMachine", Column()[1]->transform().position().z + 6.0f);
  float most = 0.0f;
  int lastFull = -1;  // the last step at the full slow-down: a probe still found the target
  int regained = -1;  // the first step after it with no slow-down left
  for (int i = 0; i < 150; ++i) {
    context.Step();
    const float friction = mover().Friction();
    if (friction > most) most = friction;
    if (friction == most) {
      lastFull = i;
      regained = -1;
    } else if (friction == 0.0f && regained < 0 && lastFull >= 0) {
      regained = i;
    }
  }
  EXPECT_FLOAT_EQ(most, mover().forwardSpeed * 0.25f) << "25 % while a probe finds a target";
  ASSERT_GE(regained, 0) << "back to full speed";
  // The slow-down decays at 5 units/s^2 once the probes lose the target.
  EXPECT_NEAR(static_cast<float>(regained - lastFull) * 0.02f, most / 5.0f, 0.021f);
  // Without dough the cream machine finds nothing to work on and does not slow the runner.
  Column()[1]->OnWallHit();
  context.Step();
  CarryDoughTray(1);
  PlaceMachine("CreamMachine", Column()[1]->transform().position().z + 6.0f);
  most = 0.0f;
  for (int i = 0; i < 150; ++i) {
    context.Step();
    most = std::max(most, mover().Friction());
  }
  EXPECT_FLOAT_EQ(most, 0.0f);
}

TEST_F(MachineTest, TheColourGateRecoloursThePileOnceWithoutRepeatingAShellColourTooSoon) {
  for (int i = 0; i < 5; ++i) {
    engine::GameObject& object = Place("prefabs/runner/Macaron.json", {0, 0, 250});
    object.GetComponent<MacaronStack>()->AddToPlayer(false, true, true);
  }
  engine::GameObject& gate = PlaceMachine("ColorGate", 6.0f);
  auto& colours = gate.GetComponent<Game::Scripts::InGame::ColorGate>()->macaronMaterialsList;
  colours.resize(3);
  const engine::Color cream = gate.GetComponent<Game::Scripts::InGame::ColorGate>()->creamMaterialsList.front();
  StartRun();
  RunPast(7.0f);
  context.StepSeconds(0.6f);
  auto* colourGate = gate.GetComponent<Game::Scripts::InGame::ColorGate>();
  ASSERT_TRUE(colourGate->IsPlayerEntered());
  std::vector<engine::Color> shells;
  for (const auto& ref : player()->CollectedMacaronsList) {
    MacaronStack& m = *ref;
    EXPECT_EQ(m.macaronDoughTopSkinnedMeshRenderer->baseColor(), m.macaronDoughBottomSkinnedMeshRenderer->baseColor());
    EXPECT_EQ(m.macaronCreamSkinnedMeshRenderer->baseColor(), cream);
    shells.push_back(m.macaronDoughTopSkinnedMeshRenderer->baseColor());
  }
  ASSERT_EQ(shells.size(), 5u);
  for (const engine::Color& shell : shells) {
    EXPECT_NE(std::find(colours.begin(), colours.end(), shell), colours.end());
  }
  EXPECT_NE(shells[0], shells[1]);
  EXPECT_NE(shells[1], shells[2]);
  EXPECT_NE(shells[0], shells[2]);
  EXPECT_NE(shells[3], shells[4]);
  // Touching it again changes nothing.
  for (const auto& ref : player()->CollectedMacaronsList) ref->macaronDoughTopSkinnedMeshRenderer->SetBaseColor(engine::Color::black());
  gate.transform().SetPosition(player()->transform().position());
  context.StepSeconds(0.5f);
  for (const auto& ref : player()->CollectedMacaronsList) {
    EXPECT_EQ(ref->macaronDoughTopSkinnedMeshRenderer->baseColor(), engine::Color::black());
  }
}

TEST_F(MachineTest, TheFoldEntranceRecentresTheRunnerWithinAFifthOfASecondAndTakesSteeringAway) {
  // The main tray alone: every tray entering restarts the recentring.
  PlaceMachine("FoldSection", Main()->transform().position().z + 8.0f);
  StartRun();
  context.Step();
  player()->transform().SetLocalPosition({2.5f, 0.0f, 0.0f});
  auto* swerve = player()->SwerveInputController();
  ASSERT_FALSE(swerve->DisableInput());
  for (int i = 0; i < 300 && !swerve->DisableInput(); ++i) {
    context.Step();
    if (!swerve->DisableInput()) player()->transform().SetLocalPosition({2.5f, 0.0f, 0.0f});
  }
  ASSERT_TRUE(swerve->DisableInput());
  EXPECT_EQ(KelvorCore::Scripts::Singleton::Get<KelvorCore::Scripts::CameraManager>()->CurrentCameraState(),
            KelvorCore::Scripts::CameraStateHelper::Finish);
  context.StepSeconds(0.22f);
  EXPECT_NEAR(player()->transform().localPosition().x, 0.0f, 1e-4f);
  // Steering is off: a drag no longer moves the runner.
  context.TouchDown(0, {300, 1200});
  context.TouchMove(0, {900, 1200});
  context.Step(10);
  context.TouchUp(0, {900, 1200});
  EXPECT_NEAR(player()->transform().localPosition().x, 0.0f, 1e-4f);
}

// The fold's exit poses the runner's hands on request: the first pose at once, then a steady
// turn and move to the final pose, ending exactly on it; a new request starts over. Passing the
// exit itself changes nothing.
TEST_F(MachineTest, TheFoldExitPosesTheHandsFromTheFirstToTheFinalPoseOverItsDuration) {
  engine::GameObject& section = PlaceMachine("FoldSection", Main()->transform().position().z + 200.0f);
  FoldingExit* exit = section.GetComponentInChildren<FoldingExit>();
  ASSERT_NE(exit, nullptr);
  exit->_rightHandFirstRot = engine::Quaternion::Euler({0, 0, 0});
  exit->_rightHandFinalRot = engine::Quaternion::Euler({90, 0, 0});
  exit->_rightHandLocalPosition = {0, 1, 0};
  exit->_rightHandFinalLocalPosition = {0, 2, 1};
  engine::Transform& hands = *player()->HandRoot();

  for (int round = 0; round < 2; ++round) {
    const engine::RoutineHandle pose = exit->PlayHandPose(*player(), 0.5f);
    EXPECT_EQ(hands.localPosition(), (engine::Vector3{0, 1, 0})) << "round " << round;
    context.Step(13);  // 0.26 s: a little past halfway
    EXPECT_NEAR(hands.localPosition().y, 1.52f, 1e-3f);
    EXPECT_NEAR(hands.localPosition().z, 0.52f, 1e-3f);
    EXPECT_NEAR(hands.localEulerAngles().x, 46.8f, 0.1f);
    EXPECT_TRUE(pose.IsRunning());
    context.Step(13);
    EXPECT_FALSE(pose.IsRunning());
    EXPECT_EQ(hands.localPosition(), (engine::Vector3{0, 2, 1}));
    EXPECT_NEAR(hands.localEulerAngles().x, 90.0f, 1e-3f);
  }
  // The runner crossing the exit leaves the pose and the steering alone.
  StartRun();
  context.Step();
  for (int i = 0; i < 2000 && holder().position().z < exit->transform().position().z + 2.0f; ++i) context.Step();
  ASSERT_GE(holder().position().z, exit->transform().position().z + 2.0f);
  EXPECT_EQ(hands.localPosition(), (engine::Vector3{0, 2, 1}));
}

}  // namespace
