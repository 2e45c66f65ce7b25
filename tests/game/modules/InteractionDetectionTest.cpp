/*
 * Places detectors and actors as boxes in a scene and checks which enter, stay and exit
 * notifications each round of checking sends. Enabled detectors and actors sit in static
 * registries, the actors grouped by layer, and a detector remembers the ids of the actors inside
 * it, which is how it tells an enter from a stay. Most tests fire a round by hand and then take
 * the lines each actor recorded, which empties the record for the next round. One test lets the
 * manager fire the rounds at its own rate, and the last one covers how the components are read
 * from data.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Instantiate.h"
#include "engine/math/Random.h"
#include "game/modules/ExampleActor.h"
#include "game/modules/InteractionActor.h"
#include "game/modules/InteractionActorHelper.h"
#include "game/modules/InteractionDetectionHelper.h"
#include "game/modules/InteractionDetector.h"
#include "game/modules/InteractionManager.h"
#include "support/GameTestContext.h"

namespace {

using KelvorCore::GenericSystems::DetectionType;
using KelvorCore::GenericSystems::InteractionActor;
using KelvorCore::GenericSystems::InteractionActorHelper;
using KelvorCore::GenericSystems::InteractionDetectionHelper;
using KelvorCore::GenericSystems::InteractionDetector;
using KelvorCore::GenericSystems::InteractionManager;
using KelvorCore::GenericSystems::LayerType;

// An actor that writes down every notification it gets: "enter Coin Gem".
class RecordingActor : public InteractionActor {
 public:
  std::vector<std::string> calls;
  // Runs in the middle of a check, after the enter line is recorded, so a test can change the
  // registries while the detectors are being walked. Left empty, it is skipped.
  std::function<void()> onEnter;
  void OnInteractionEnter(DetectionType type, engine::GameObject* object) override {
    Record("enter", type, object);
    if (onEnter) onEnter();
  }
  void OnInteractionStay(DetectionType type, engine::GameObject* object) override { Record("stay", type, object); }
  void OnInteractionExit(DetectionType type, engine::GameObject* object) override { Record("exit", type, object); }
  // The exchange leaves an empty list behind, so each expectation covers only the checks made
  // since the previous call.
  std::vector<std::string> Take() { return std::exchange(calls, {}); }

 private:
  void Record(const char* what, DetectionType type, engine::GameObject* object) {
    // A detector with no object to send gives just "enter Coin", without a trailing name. Any type
    // other than Coin is written as Obstacle.
    calls.push_back(std::string(what) + (type == DetectionType::Coin ? " Coin" : " Obstacle") +
                    (object != nullptr ? " " + object->name() : ""));
  }
};

class InteractionDetectionTest : public ::testing::Test {
 protected:
  kvtest::GameTestContext context;

  void SetUp() override {
    // The registries are static and outlive a test, so entries left by an earlier one would take
    // part in this test's checks.
    InteractionActorHelper::Clear();
    InteractionDetectionHelper::Clear();
  }
  // Runs before the context member is destroyed, so the registries are emptied while the scene
  // they refer to still exists.
  void TearDown() override {
    InteractionActorHelper::Clear();
    InteractionDetectionHelper::Clear();
  }

  InteractionDetector& MakeDetector(const char* name, engine::Vector3 at, std::vector<LayerType> layers,
                                    DetectionType type = DetectionType::Coin) {
    engine::GameObject& object = engine::GameObject::Create(name);
    // The object stays inactive until its fields are set, so that the component is enabled, and
    // registered, with its final type and layers.
    object.SetActive(false);
    object.transform().SetPosition(at);
    auto& detector = object.AddComponent<InteractionDetector>();
    detector.detectionType = type;
    detector.layerTypes = std::move(layers);
    object.SetActive(true);
    return detector;
  }
  RecordingActor& MakeActor(const char* name, engine::Vector3 at, LayerType layer = LayerType::Player) {
    engine::GameObject& object = engine::GameObject::Create(name);
    // Actors are registered under their layer, so the layer has to be set before activation puts
    // the actor in the registry.
    object.SetActive(false);
    object.transform().SetPosition(at);
    auto& actor = object.AddComponent<RecordingActor>();
    actor.layerType = layer;
    object.SetActive(true);
    return actor;
  }
  // The round runs inside this call, so its notifications can be read straight after it without
  // stepping the engine.
  static void Check() { InteractionDetectionHelper::FireOnCheckInteraction(nullptr); }
};

TEST_F(InteractionDetectionTest, AnActorIsOutsideThenEntersStaysAndExitsWithTheDetectorsTypeAndObject) {
  InteractionDetector& detector = MakeDetector("Gate", {0, 0, 0}, {LayerType::Player}, DetectionType::Obstacle);
  engine::GameObject& gem = engine::GameObject::Create("Gem");
  detector.objectToBeSentToActor = gem;
  std::vector<std::string> events;
  detector.interactionSomethingEnter.AddListener([&] { events.push_back("enter"); });
  detector.interactionSomethingStay.AddListener([&] { events.push_back("stay"); });
  detector.interactionSomethingExit.AddListener([&] { events.push_back("exit"); });
  // With boxes of size 1, the detector ends at x 0.5 and the actor begins at 2.5. The actor has
  // never been inside, so the first check sends nothing, not even an exit.
  RecordingActor& actor = MakeActor("Runner", {3, 0, 0});

  Check();
  EXPECT_TRUE(actor.Take().empty());
  // Boxes of size 1 whose faces touch count as overlapping.
  actor.transform().SetPosition({1, 0, 0});
  Check();
  Check();
  // The actor's left face is now at 0.51, just past the detector's right face at 0.5. The first
  // check sends the exit and drops the id, so the second one has nothing left to report.
  actor.transform().SetPosition({1.01f, 0, 0});
  Check();
  Check();
  EXPECT_EQ(actor.Take(), (std::vector<std::string>{"enter Obstacle Gem", "stay Obstacle Gem", "exit Obstacle Gem"}));
  EXPECT_EQ(events, (std::vector<std::string>{"enter", "stay", "exit"}));
  EXPECT_TRUE(detector.InsideList().empty());
}

TEST_F(InteractionDetectionTest, LayersIgnoreYAndSeparateDetectors) {
  InteractionDetector& players = MakeDetector("Players", {0, 0, 0}, {LayerType::Player});
  InteractionDetector& both = MakeDetector("Both", {0.5f, 0, 0}, {LayerType::Default, LayerType::Player});
  RecordingActor& coin = MakeActor("Coin", {0, 0, 0}, LayerType::Default);
  RecordingActor& runner = MakeActor("Runner", {0, 0, 0}, LayerType::Player);
  Check();
  // The coin's layer is not watched by the first detector: only the second tells it.
  EXPECT_EQ(coin.Take(), (std::vector<std::string>{"enter Coin"}));
  EXPECT_EQ(runner.Take(), (std::vector<std::string>{"enter Coin", "enter Coin"}));
  EXPECT_EQ(players.InsideList(), (std::vector<int32_t>{runner.InstanceID()}));
  EXPECT_EQ(both.InsideList(), (std::vector<int32_t>{coin.InstanceID(), runner.InstanceID()}));

  // Two detectors keep their own lists: leaving one box only is one exit.
  runner.transform().SetPosition({1.2f, 0, 0});
  // The runner now spans 0.7 to 1.7 in x. The first detector ends at 0.5 and loses it, while the
  // second covers 0 to 1 and keeps it.
  Check();
  // The lines follow the order in which the detectors were made, so the exit from the first comes
  // before the stay from the second.
  EXPECT_EQ(runner.Take(), (std::vector<std::string>{"exit Coin", "stay Coin"}));

  // Far above the box, inside its footprint: inside only for a detector that ignores y.
  runner.transform().SetPosition({0, 40, 0});
  Check();
  // Only the second detector still had the runner inside, so there is one exit and not two.
  EXPECT_EQ(runner.Take(), (std::vector<std::string>{"exit Coin"}));
  players.ignoreY = true;
  Check();
  // The second detector still minds y and already sent its exit, so it stays silent here.
  EXPECT_EQ(runner.Take(), (std::vector<std::string>{"enter Coin"}));
}

TEST_F(InteractionDetectionTest, RegistrationIsOncePerObjectAndADisabledActorComesBackInsideWithStay) {
  InteractionDetector& detector = MakeDetector("Gate", {0, 0, 0}, {LayerType::Player});
  RecordingActor& actor = MakeActor("Runner", {0, 0, 0});
  // Enabling again registers nothing twice: one check is one notification.
  detector.SetEnabled(false);
  detector.SetEnabled(true);
  detector.SetEnabled(true);
  actor.SetEnabled(false);
  actor.SetEnabled(true);
  actor.SetEnabled(true);
  EXPECT_EQ(InteractionDetectionHelper::DetectorCount(), 1u);
  EXPECT_EQ(InteractionActorHelper::ActorCount("Player"), 1u);
  Check();
  EXPECT_EQ(actor.Take(), (std::vector<std::string>{"enter Coin"}));

  // Disabled while inside: no exit, and its id stays inside; back and still overlapping: stay.
  actor.SetEnabled(false);
  // A layer is dropped along with its last actor, so the count falls to 0 and no empty "Player"
  // entry remains.
  EXPECT_EQ(InteractionActorHelper::LayerCount(), 0u);
  Check();
  EXPECT_TRUE(actor.Take().empty());
  EXPECT_EQ(detector.InsideList().size(), 1u);
  actor.SetEnabled(true);
  Check();
  EXPECT_EQ(actor.Take(), (std::vector<std::string>{"stay Coin"}));

  // A disabled detector checks nothing.
  detector.SetEnabled(false);
  // The actor is still in the inside list, so a detector that went on checking would report an
  // exit for this move.
  actor.transform().SetPosition({5, 0, 0});
  Check();
  EXPECT_TRUE(actor.Take().empty());
}

TEST_F(InteractionDetectionTest, ActorsRegisteredOrRemovedByACallbackCountFromTheNextCheck) {
  MakeDetector("Gate", {0, 0, 0}, {LayerType::Player});
  RecordingActor& first = MakeActor("First", {0, 0, 0});
  RecordingActor& second = MakeActor("Second", {0, 0, 0});
  RecordingActor* late = nullptr;
  // First is registered ahead of Second, so this callback disables Second before its turn in the
  // same round has come.
  first.onEnter = [&] {
    second.SetEnabled(false);
    if (late == nullptr) late = &MakeActor("Late", {0, 0, 0});
  };
  Check();
  // The walk saw the actors of its start: the removed one still heard it, the new one did not.
  EXPECT_EQ(first.Take(), (std::vector<std::string>{"enter Coin"}));
  EXPECT_EQ(second.Take(), (std::vector<std::string>{"enter Coin"}));
  ASSERT_NE(late, nullptr);
  EXPECT_TRUE(late->Take().empty());
  // Late is registered by now and enters. Second still overlaps the box but has left the registry,
  // so it hears nothing.
  Check();
  EXPECT_EQ(late->Take(), (std::vector<std::string>{"enter Coin"}));
  EXPECT_TRUE(second.Take().empty());
}

// Many detectors and actors of mixed sizes moving at random: every notification matches the plain
// rule (each detector tests every actor of its layers, in registration order).
TEST_F(InteractionDetectionTest, ManyMovingActorsGetWhatTestingEveryPairWouldGive) {
  // A fixed seed gives the same boxes and moves on every run, so a failing round can be repeated.
  engine::Random::InitState(3);
  std::vector<InteractionDetector*> detectors;
  for (int i = 0; i < 12; ++i) {
    InteractionDetector& d = MakeDetector("D", {engine::Random::Range(-4.0f, 4.0f), 0, engine::Random::Range(0.0f, 30.0f)},
                                          i % 3 == 0 ? std::vector<LayerType>{LayerType::Default, LayerType::Player}
                                                     : std::vector<LayerType>{LayerType::Player});
    d.m_Bounds = engine::Bounds({0, 0, 0}, {engine::Random::Range(0.5f, 4.0f), 1, engine::Random::Range(0.5f, 6.0f)});
    // The two remainders together produce all four combinations: detector 0 watches both layers, 1
    // ignores y, 9 does both and 2 does neither.
    d.ignoreY = i % 4 == 1;
    detectors.push_back(&d);
  }
  std::vector<RecordingActor*> actors;
  for (int i = 0; i < 80; ++i) {
    RecordingActor& a = MakeActor("A", {0, 0, 0}, i % 2 == 0 ? LayerType::Player : LayerType::Default);
    a.m_Bounds = engine::Bounds({0, 0, 0}, {engine::Random::Range(0.2f, 2.0f), 1, engine::Random::Range(0.2f, 8.0f)});
    actors.push_back(&a);
  }
  // One flag per pair of detector and actor, kept from round to round. It plays the part of the
  // detectors' own inside lists and decides between enter and stay.
  std::vector<std::vector<bool>> inside(detectors.size(), std::vector<bool>(actors.size(), false));
  for (int round = 0; round < 25; ++round) {
    for (RecordingActor* a : actors) {
      // The boxes are 1 high and the detectors sit at y 0, so an actor overlaps in height only
      // with its centre between -1 and 1. Drawing y from -2 to 2 makes `ignoreY` change the
      // outcome for many pairs.
      a->transform().SetPosition({engine::Random::Range(-5.0f, 5.0f), engine::Random::Range(-2.0f, 2.0f),
                                  engine::Random::Range(-5.0f, 35.0f)});
    }
    std::vector<std::vector<std::string>> expected(actors.size());
    for (size_t d = 0; d < detectors.size(); ++d) {
      const engine::Bounds own = detectors[d]->CorrectBounds();
      // Detectors form the outer loop because an actor inside several of them gets its lines in
      // detector order, and the comparison below is sensitive to order.
      for (const std::string& layer : detectors[d]->LayerNames()) {
        for (size_t a = 0; a < actors.size(); ++a) {
          if (actors[a]->InteractionLayer() != layer) continue;
          engine::Bounds box = actors[a]->CorrectBounds();
          // With the centres at the same height the boxes always overlap in y, which leaves x and
          // z to decide.
          if (detectors[d]->ignoreY) box.center.y = own.center.y;
          const bool overlap = own.Intersects(box);
          if (overlap) expected[a].push_back(inside[d][a] ? "stay Coin" : "enter Coin");
          if (!overlap && inside[d][a]) expected[a].push_back("exit Coin");
          // Written last, because both tests above need the state from the previous round.
          inside[d][a] = overlap;
        }
      }
    }
    Check();
    // Taking the lines also empties every actor's record for the next round. The assertion ends
    // the test at the first mismatch, as a wrong state would carry over into later rounds.
    for (size_t a = 0; a < actors.size(); ++a) ASSERT_EQ(actors[a]->Take(), expected[a]) << "round " << round << " actor " << a;
  }
}

TEST_F(InteractionDetectionTest, TheManagerChecksAtOnceThenAtItsRateAndTheExampleActorLogs) {
  engine::LogCapture log;
  MakeDetector("CoinBox", {0, 0, 0}, {LayerType::Player}, DetectionType::Coin);
  MakeDetector("Wall", {0, 0, 10}, {LayerType::Player}, DetectionType::Obstacle).objectToBeSentToActor =
      engine::GameObject::Create("Brick");
  engine::GameObject& runner = engine::GameObject::Create("Runner");
  runner.SetActive(false);
  runner.AddComponent<KelvorCore::GenericSystems::ExampleActor>().layerType = LayerType::Player;
  runner.SetActive(true);
  engine::GameObject& managerObject = engine::GameObject::Create("Interactions");
  managerObject.SetActive(false);
  // Set while the object is inactive, so the manager already has this rate when it begins
  // checking.
  managerObject.AddComponent<InteractionManager>().checkInteractionRate = 0.5f;
  managerObject.SetActive(true);
  // A single step is enough for the first check, so the manager does not wait out its half second
  // beforehand.
  context.Step();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Coin Enter"));
  runner.transform().SetPosition({0, 0, 10});
  context.StepSeconds(0.3f);
  EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "Obstacle Enter"));
  // The first 0.3 s fell short of the 0.5 s interval, so the move had not been noticed. This
  // brings the total to 0.6 s, past the second check.
  context.StepSeconds(0.3f);
  const std::vector<engine::LogEntry> entries = log.Entries();
  const auto obstacle = std::find_if(entries.begin(), entries.end(), [](const engine::LogEntry& e) { return e.message == "Obstacle Enter"; });
  ASSERT_NE(obstacle, entries.end());
  // The name logged is that of the object the detector sends, not of the detector itself, which is
  // called "Wall".
  EXPECT_EQ(obstacle->context, "Brick");
}

TEST_F(InteractionDetectionTest, DataRefusesARateOfZeroOrLessAndReadsTheBoxes) {
  for (const char* rate : {"0", "-1"}) {
    // The rate is spliced in without quotes so that it is parsed as a number and is refused for
    // its range, not its type.
    auto prefab = context.assets().ParsePrefab(std::string(R"({"name": "M", "components": [{"type": "InteractionManager", "checkInteractionRate": )") + rate + "}]}",
                                               "prefabs/Interactions.json");
    ASSERT_FALSE(prefab) << rate;
    // The message gives the file, then the path of the field inside it, then the rule that was
    // broken. Searching for this part leaves room for other text around it.
    EXPECT_NE(prefab.ErrorText().find("prefabs/Interactions.json: /components/0/checkInteractionRate: expected a number above 0"),
              std::string::npos)
        << prefab.ErrorText();
  }
  const std::pair<const char*, const char*> badBoxes[] = {
      {R"({"centre": [0, 0, 0]})", "/components/0/m_Bounds/centre: unknown key of a box"},
      {R"({"size": [1, 1]})", "/components/0/m_Bounds/size: expected an array of 3 numbers"},
      {R"([0, 0, 0])", "/components/0/m_Bounds: expected a box"},
  };
  for (const auto& [box, error] : badBoxes) {
    auto bad = context.assets().ParsePrefab(
        std::string(R"({"name": "D", "components": [{"type": "InteractionDetector", "m_Bounds": )") + box + "}]}", "d.json");
    ASSERT_FALSE(bad) << box;
    EXPECT_NE(bad.ErrorText().find(std::string("d.json: ") + error), std::string::npos) << bad.ErrorText();
  }
  auto prefab = context.assets().ParsePrefab(R"({"name": "D", "transform": {"position": [1, 2, 3]}, "components": [
      {"type": "InteractionDetector", "m_Bounds": {"center": [0, 1, 0], "size": [2, 4, 6]}, "layerTypes": ["Player", "Default"], "ignoreY": true}]})",
                                             "prefabs/Detector.json");
  ASSERT_TRUE(prefab) << prefab.ErrorText();
  engine::GameObject& object = engine::Instantiate(*prefab.value());
  auto* detector = object.GetComponent<InteractionDetector>();
  ASSERT_NE(detector, nullptr);
  EXPECT_EQ(detector->LayerNames(), (std::vector<std::string>{"Player", "Default"}));
  // The box centre is relative to the object: position (1, 2, 3) plus centre (0, 1, 0) gives (1,
  // 3, 3). The size is taken as written.
  EXPECT_EQ(detector->CorrectBounds(), engine::Bounds({1, 3, 3}, {2, 4, 6}));
  EXPECT_TRUE(detector->ignoreY);
}

}  // namespace
