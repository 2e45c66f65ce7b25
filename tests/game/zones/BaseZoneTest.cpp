/*
 * Steps a DefaultZone frame by frame with a target standing in its trigger volume, and checks how
 * it collects its cost, saves progress and drives the fillers and openers attached to it.
 * ZoneProgress gets its record and its save call through two callbacks, which the fixture points
 * at its own record and a counter, so no game scene is needed. TestTarget enters itself in
 * ZoneTargetHelper's dictionary when enabled, and the zone interacts only with objects registered
 * there. Both the dictionary and the callbacks outlive a single test, so the fixture clears them
 * before and after. The zone loads its progress and fills its label when it starts, which is why
 * most tests step one frame before looking at it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Image.h"
#include "game/zones/DefaultZone.h"
#include "game/zones/IZoneTarget.h"
#include "game/zones/ZoneImageFiller.h"
#include "game/zones/ZoneMaterialFiller.h"
#include "game/zones/ZoneObjectOpener.h"
#include "game/zones/ZoneObjectOpenerAdReward.h"
#include "game/zones/ZoneProgress.h"
#include "game/zones/ZoneTargetHelper.h"
#include "support/GameTestContext.h"

namespace {

using KelvorCore::GenericSystems::DefaultZone;
using KelvorCore::GenericSystems::IZoneMoney;
using KelvorCore::GenericSystems::IZoneTarget;
using KelvorCore::GenericSystems::ZoneProgress;
using KelvorCore::GenericSystems::ZoneTargetHelper;
using KelvorCore::Scripts::ActiveSaveData;
using KelvorCore::Scripts::ZoneSaveData;

// A target whose standing still the test decides.
class TestTarget : public engine::Behaviour, public IZoneTarget {
 public:
  bool stationary = true;
  int32_t InstanceID() const override { return gameObject().GetInstanceID(); }
  bool IsStationary() const override { return stationary; }
  // More than the cost of any zone in these tests, so the amount is never what stops a zone.
  int32_t GetSpendableAmount() const override { return 100; }
  // No money object is handed out; the zone collects its units all the same.
  IZoneMoney* RequestSpendable() override { return nullptr; }

 protected:
  // Paired with the removal in OnDisable, so that the dictionary does not keep a target that is
  // switched off.
  void OnEnable() override { ZoneTargetHelper::AddZoneTarget(*this); }
  void OnDisable() override { ZoneTargetHelper::RemoveZoneTarget(*this); }
};

// A zone 4 x 4 at the origin with its count label and radial fill, a record the test owns, and a
// target that can walk in and out.
class BaseZoneTest : public ::testing::Test {
 protected:
  kvtest::GameTestContext context;
  ActiveSaveData record;
  int saves = 0;
  // This and the pointers below refer to objects owned by the engine. MakeZone and MakeTarget
  // overwrite them, so a test that needs an earlier zone must keep its own pointer.
  DefaultZone* zone = nullptr;
  engine::render::TextLabel* label = nullptr;
  engine::render::MeshRenderer* radial = nullptr;
  engine::render::MeshRenderer* pure = nullptr;
  TestTarget* target = nullptr;

  void SetUp() override {
    ZoneTargetHelper::ZoneTargetObjectDict().clear();
    ZoneProgress::SetAccess({[this] { return &record; }, [this] { ++saves; }});
  }
  void TearDown() override {
    // The callbacks capture the fixture and must be gone before it is destroyed.
    ZoneProgress::SetAccess({});
    ZoneTargetHelper::ZoneTargetObjectDict().clear();
  }

  DefaultZone& MakeZone(std::string id, int32_t cost, std::string oldId = {}) {
    engine::GameObject& object = engine::GameObject::Create("Zone");
    // Kept inactive while it is put together, so that the zone wakes up only at the
    // SetActive(true) below, with its collider, ID, cost and renderers in place.
    object.SetActive(false);
    // Reaches 2 units from the origin along x and z: a target at 0 is inside, one at x = 10 well
    // outside.
    object.AddComponent<engine::BoxCollider>().SetSize({4, 1, 4});
    object.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    engine::GameObject& text = engine::GameObject::Create("Count", &object.transform());
    label = &text.AddComponent<engine::render::TextLabel>();
    engine::GameObject& fill = engine::GameObject::Create("Radial", &object.transform());
    radial = &fill.AddComponent<engine::render::MeshRenderer>();
    engine::GameObject& base = engine::GameObject::Create("Base", &object.transform());
    pure = &base.AddComponent<engine::render::MeshRenderer>();
    zone = &object.AddComponent<DefaultZone>();
    zone->myData.ID = std::move(id);
    zone->myData.OldID = std::move(oldId);
    zone->zoneStartCost = cost;
    zone->countText = label;
    zone->radialMeshRenderer = radial;
    zone->baseMeshRenderer = pure;
    object.SetActive(true);
    return *zone;
  }

  TestTarget& MakeTarget(engine::Vector3 at) {
    engine::GameObject& object = engine::GameObject::Create("Target");
    object.transform().SetPosition(at);
    object.AddComponent<engine::BoxCollider>();
    // A kinematic body is not moved by gravity or contacts, so the target stays where the test
    // puts it.
    object.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    target = &object.AddComponent<TestTarget>();
    return *target;
  }

  // Frames until `done` holds or `seconds` have passed; the labels shown on the way, each once.
  template <class Done>
  std::vector<std::string> RunUntil(Done done, float seconds) {
    std::vector<std::string> shown{label->text};
    // At 60 frames a second, 5 seconds allow 300 steps. The condition is tested before each step,
    // so one that already holds costs no frame, and running out of time is not reported here:
    // callers check the result themselves.
    const int frames = static_cast<int>(seconds * 60.0f);
    for (int i = 0; i < frames && !done(); ++i) {
      context.Step();
      // Compares with the last label only, so a text that came back after another one would be
      // listed again.
      if (shown.back() != label->text) shown.push_back(label->text);
    }
    return shown;
  }
};

TEST_F(BaseZoneTest, AStationaryTargetFillsACostOfThreeUnitByUnitAndTheCompletedZoneIsSaved) {
  MakeZone("Gate", 3);
  int completed = 0;
  int units = 0;
  zone->onZoneCompletedEvent.AddListener([&] { ++completed; });
  zone->onTakeOneCostEvent.AddListener([&] { ++units; });
  MakeTarget({0, 0, 0});
  context.Step();
  EXPECT_EQ(label->text, "3");

  // The first unit comes about 1.5 s after the zone starts reacting (0.2 s), the next ones faster.
  context.StepSeconds(1.6f);
  // Still nothing, because 1.6 s is short of the 0.2 s reaction plus 1.5 s for the first unit.
  EXPECT_EQ(units, 0);
  const std::vector<std::string> shown = RunUntil([&] { return zone->IsZoneCompleted(); }, 5.0f);
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "0"}));
  EXPECT_EQ(units, 3);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(zone->GetRemainingCost(), 0);
  EXPECT_FLOAT_EQ(zone->GetPercent(), 1.0f);
  // The multiplier grows as units are taken, which is what makes the later ones come faster.
  EXPECT_GT(zone->TimeMultiplier(), 1.0f);
  // The radial fill moves toward full while the target stands in; the base fill sits above it.
  EXPECT_GT(radial->material().GetFloat("_fillAmount"), 0.0f);
  EXPECT_FLOAT_EQ(pure->material().GetFloat("_fillAmount"), radial->material().GetFloat("_fillAmount") + 1.0f);
  ASSERT_EQ(record.zoneSaveDataList.size(), 1u);
  // The fields are the ID, whether it is purchased, the amount collected and whether it is open.
  EXPECT_EQ(record.zoneSaveDataList[0], (ZoneSaveData{"Gate", true, 3, false}));
  // A lower bound only: the number of saves on the way to completion is left open.
  EXPECT_GE(saves, 1);

  // A completed zone takes no more.
  context.StepSeconds(3.0f);
  EXPECT_EQ(units, 3);
}

TEST_F(BaseZoneTest, ALeavingTargetResetsTheRhythmAndKeepsTheCollectedAmountSaved) {
  MakeZone("Gate", 10);
  MakeTarget({0, 0, 0});
  // Stops on the very frame the second unit is taken, while the faster rhythm is still in force.
  RunUntil([&] { return zone->CurrentCollectedZoneCost() == 2; }, 6.0f);
  ASSERT_EQ(zone->CurrentCollectedZoneCost(), 2);
  EXPECT_GT(zone->TimeMultiplier(), 1.0f);
  int exits = 0;
  zone->onZoneTargetExitAfterCompleteCheckEvent.AddListener([&] { ++exits; });

  target->transform().SetPosition({10, 0, 0});
  // A few frames for the physics to notice that the target has left.
  context.Step(3);
  EXPECT_EQ(exits, 1);
  // The multiplier goes back to 1 and the tick delay to 0, while the 2 collected units stay: the
  // label shows 10 - 2 = 8.
  EXPECT_FLOAT_EQ(zone->TimeMultiplier(), 1.0f);
  EXPECT_FLOAT_EQ(zone->CurrentZoneTickDelayTime(), 0.0f);
  EXPECT_FALSE(zone->CanInteract());
  EXPECT_EQ(zone->CurrentCollectedZoneCost(), 2);
  EXPECT_EQ(label->text, "8");
  ASSERT_EQ(record.zoneSaveDataList.size(), 1u);
  EXPECT_EQ(record.zoneSaveDataList[0], (ZoneSaveData{"Gate", false, 2, false}));

  // Back in, it starts again from the slow rhythm and the amount collected so far.
  target->transform().SetPosition({0, 0, 0});
  // One second is less than the slow first unit needs, so a unit arriving here would mean that the
  // old rhythm had survived the exit.
  context.StepSeconds(1.0f);
  EXPECT_EQ(zone->CurrentCollectedZoneCost(), 2);
  RunUntil([&] { return zone->CurrentCollectedZoneCost() == 3; }, 2.0f);
  EXPECT_EQ(zone->CurrentCollectedZoneCost(), 3);
}

TEST_F(BaseZoneTest, AMovingTargetMakesTheZoneTickButPaysNothingAndStrangersAreIgnored) {
  MakeZone("Gate", 3);
  int ticks = 0;
  int interactions = 0;
  zone->onZoneTickEvent.AddListener([&] { ++ticks; });
  zone->onZoneTargetInteractedAfterCompleteCheckEvent.AddListener([&] { ++interactions; });
  // Set before the first frame, so the zone never sees this target standing still.
  MakeTarget({0, 0, 0}).stationary = false;
  // An object that is not a registered target walks in too.
  engine::GameObject& stranger = engine::GameObject::Create("Stranger");
  stranger.AddComponent<engine::BoxCollider>();
  stranger.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
  int volumeEnters = 0;
  zone->onVolumeEnterEvent.AddListener([&](engine::Collider&) { ++volumeEnters; });
  context.StepSeconds(4.0f);
  EXPECT_GT(ticks, 0);
  // Raised once for the entry, unlike the tick event, which comes repeatedly while the target
  // stays inside.
  EXPECT_EQ(interactions, 1);
  EXPECT_EQ(zone->CurrentCollectedZoneCost(), 0);
  EXPECT_EQ(label->text, "3");
  // Both objects entered the volume (twice: at creation and when the zone woke up); only the
  // target interacted.
  EXPECT_EQ(volumeEnters, 4);
}

TEST_F(BaseZoneTest, SavedProgressIsLoadedAtStartAndARecordUnderTheOldIdMovesToTheNewOne) {
  // The matching record is second on purpose: it must be found by its old ID, not by position, and
  // be renamed where it stands.
  record.zoneSaveDataList = {ZoneSaveData{"Other", false, 1, false}, ZoneSaveData{"OldGate", false, 4, false}};
  MakeZone("Gate", 10, "OldGate");
  context.Step();
  EXPECT_EQ(zone->CurrentCollectedZoneCost(), 4);
  EXPECT_EQ(label->text, "6");
  ASSERT_EQ(record.zoneSaveDataList.size(), 2u);
  EXPECT_EQ(record.zoneSaveDataList[1].ID, "Gate");
  EXPECT_EQ(record.zoneSaveDataList[1].OldID, "OldGate");
  EXPECT_EQ(record.zoneSaveDataList[1].currentCost, 4);
  // Moving the record to the new ID is itself saved, exactly once.
  EXPECT_EQ(saves, 1);
}

TEST_F(BaseZoneTest, APurchasedZoneBuildsAtStartAndAnOpenOneShortlyAfter) {
  record.zoneSaveDataList = {ZoneSaveData{"Bought", true, 10, false}};
  MakeZone("Bought", 10);
  // The second MakeZone below overwrites the fixture's pointer.
  DefaultZone* bought = zone;
  int builds = 0;
  bought->onBuildEvent.AddListener([&] { ++builds; });
  context.Step();
  EXPECT_EQ(builds, 1);
  EXPECT_TRUE(bought->IsZoneCompleted());

  MakeZone("Open", 10);
  // Set after the zone was activated but before its first frame, which is early enough for it to
  // count.
  zone->myData.IsOpen = true;
  int openBuilds = 0;
  int unbuilt = 0;
  zone->onBuildEvent.AddListener([&] { ++openBuilds; });
  zone->onBuildWithoutPurchaseEvent.AddListener([&] { ++unbuilt; });
  context.Step();
  EXPECT_EQ(openBuilds, 0);
  // Covers the short delay after which an open zone builds; the purchased one above needed only
  // its first frame.
  context.StepSeconds(0.25f);
  EXPECT_EQ(openBuilds, 1);
  EXPECT_EQ(unbuilt, 0);
}

TEST_F(BaseZoneTest, TargetCostOverridesAndZeroReturnsToTheStartCost) {
  MakeZone("Gate", 10);
  context.Step();
  zone->ChangeZoneTargetCost(4);
  EXPECT_EQ(zone->GetTargetCost(), 4);
  EXPECT_EQ(label->text, "4");
  // Zero removes the override of 4, so the start cost of 10 applies again. The negative value
  // further down leaves 10 in force too.
  zone->ChangeZoneTargetCost(0);
  EXPECT_EQ(zone->GetTargetCost(), 10);
  EXPECT_EQ(zone->ZoneTargetCost(), 10);
  EXPECT_EQ(label->text, "10");
  zone->ChangeZoneTargetCost(-3);
  EXPECT_EQ(zone->GetTargetCost(), 10);

  // With false the zone completes without a save, yet its collected amount jumps to the full 10.
  zone->CompleteZone(false);
  EXPECT_EQ(zone->GetCurrentCost(), 10);
  EXPECT_EQ(saves, 0);
  int resets = 0;
  zone->onZoneReset.AddListener([&] { ++resets; });
  zone->ResetZone();
  EXPECT_EQ(resets, 1);
  EXPECT_FALSE(zone->IsZoneCompleted());
  EXPECT_EQ(label->text, "10");
  EXPECT_FLOAT_EQ(radial->material().GetFloat("_fillAmount"), 0.0f);
  // The base fill keeps its distance of 1 above the radial fill, also after a reset: 0 and 1.
  EXPECT_FLOAT_EQ(pure->material().GetFloat("_fillAmount"), 1.0f);
}

TEST_F(BaseZoneTest, AZoneWithABlankIdWorksButNeverSavesAndSaysSoOnce) {
  // Created before the zone, so that a warning given as early as its start is counted too.
  engine::LogCapture log;
  MakeZone("  ", 2);
  MakeTarget({0, 0, 0});
  RunUntil([&] { return zone->IsZoneCompleted(); }, 6.0f);
  EXPECT_TRUE(zone->IsZoneCompleted());
  // An explicit save neither writes a record nor repeats the warning: the count below is still 1.
  zone->SavePublic();
  EXPECT_TRUE(record.zoneSaveDataList.empty());
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(log.Messages(engine::LogLevel::Warning).size(), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no ID"));
}

TEST_F(BaseZoneTest, WithoutARecordNothingLoadsOrSaves) {
  // Replaces the access set in SetUp. It has to come before the zone starts and looks for its
  // record.
  ZoneProgress::SetAccess({});
  MakeZone("Gate", 10);
  context.Step();
  EXPECT_FALSE(zone->GetSaveData());
  zone->SavePublic();
  EXPECT_EQ(saves, 0);
}

TEST_F(BaseZoneTest, FillersFollowTheZoneAndTheOpenerSwitchesItsObjects) {
  MakeZone("Gate", 4);
  engine::GameObject& canvasImage = engine::GameObject::Create("Fill");
  auto& image = canvasImage.AddComponent<engine::ui::Image>();
  engine::GameObject& object = zone->gameObject();
  // Inactive again while the fillers and the opener are added, so that they wake up with their
  // references set.
  object.SetActive(false);
  auto& imageFiller = object.AddComponent<KelvorCore::GenericSystems::ZoneImageFiller>();
  imageFiller.fillImage = image;
  auto& materialFiller = object.AddComponent<KelvorCore::GenericSystems::ZoneMaterialFiller>();
  materialFiller.meshRenderer = radial;
  auto& opener = object.AddComponent<KelvorCore::GenericSystems::ZoneObjectOpener>();
  engine::GameObject& gateOpen = engine::GameObject::Create("GateOpen");
  gateOpen.SetActive(false);
  engine::GameObject& gateClosed = engine::GameObject::Create("GateClosed");
  opener.objectsToOpenList = {gateOpen};
  opener.objectsToCloseList = {gateClosed};
  object.SetActive(true);
  context.Step();

  zone->TakeOneCost();
  // Called by hand, so each result belongs to exactly one update: 1 of 4 units is 0.25.
  imageFiller.UpdateFillImage();
  materialFiller.UpdateFillImageFixed();
  EXPECT_FLOAT_EQ(image.fillAmount, 0.25f);
  // Property names are case-sensitive: this is not the _fillAmount that the zone writes, so both
  // can share one renderer.
  EXPECT_FLOAT_EQ(radial->material().GetFloat("_FillAmount"), 0.25f);
  imageFiller.useSmooth = true;
  imageFiller.smoothSpeed = 30.0f;  // half the way in one 60 Hz frame
  zone->TakeOneCost();
  imageFiller.UpdateFillImage();
  // The goal is now 2 of 4, or 0.5, and half the way from 0.25 to there is 0.375.
  EXPECT_FLOAT_EQ(image.fillAmount, 0.375f);
  imageFiller.ResetFillImage();
  EXPECT_FLOAT_EQ(image.fillAmount, 0.0f);

  opener.OpenObjects();
  EXPECT_TRUE(gateOpen.activeSelf());
  EXPECT_FALSE(gateClosed.activeSelf());
  // Closing makes the same changes; it does not undo the opening.
  opener.CloseObjects();
  EXPECT_TRUE(gateOpen.activeSelf());
  EXPECT_FALSE(gateClosed.activeSelf());
  opener.DisableObject();
  EXPECT_FALSE(object.activeSelf());
  // Works although the opener sits on the very object it disabled.
  opener.EnableObject();
  EXPECT_TRUE(object.activeSelf());
}

TEST_F(BaseZoneTest, TheAdRewardOpenerOpensOnARewardAndOnlyReportsFailuresAndSkips) {
  MakeZone("Gate", 4);
  engine::GameObject& gate = engine::GameObject::Create("Gate");
  gate.SetActive(false);
  auto& opener = zone->gameObject().AddComponent<KelvorCore::GenericSystems::ZoneObjectOpenerAdReward>();
  opener.objectsToOpenList = {gate};
  std::vector<std::string> events;
  // Notes whether the gate was already open at the moment the event was raised.
  opener.onComplete.AddListener([&] { events.push_back(gate.activeSelf() ? "complete after open" : "complete"); });
  opener.onFailed.AddListener([&] { events.push_back("failed"); });
  opener.onSkipped.AddListener([&] { events.push_back("skipped"); });
  opener.OnRewardFailed();
  opener.OnRewardSkipped();
  // Like a failure or a skip, this call alone leaves the gate closed; it adds no entry to the
  // events either.
  opener.AdEvent();
  EXPECT_FALSE(gate.activeSelf());
  opener.CheckAd();
  EXPECT_TRUE(gate.activeSelf());
  // Closed by hand, because otherwise the opening by OnReward would not show.
  gate.SetActive(false);
  opener.OnReward();
  EXPECT_TRUE(gate.activeSelf());
  // Both rewards read plain "complete": the event is raised before the objects are switched, so a
  // listener still finds the gate closed.
  EXPECT_EQ(events, (std::vector<std::string>{"failed", "skipped", "complete", "complete"}));
}

}  // namespace
