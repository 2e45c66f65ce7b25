/*
 * Runs AI state graphs on a small owner class and checks which of its methods are called, and
 * when. A JSON graph is parsed and put into a machine asset, and a controller takes that asset and
 * wires the owner's methods to the states when its object becomes active. Predicates must be
 * registered before InitAI, which builds the transitions and enters the default state; ticks then
 * drive the graph only while the AI is enabled. The last tests cover class references and loading
 * through the asset database.
 */
#include "game/ai/AIController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/storage/TempFolder.h"
#include "game/ai/AIClassRegistry.h"
#include "game/ai/AIMethod.h"
#include "game/ai/AIStateMachine.h"

namespace {

using engine::LogLevel;
using KelvorCore::Scripts::AIController;
using KelvorCore::Scripts::AIStateMachine;
using KelvorCore::Scripts::BaseVisualTransitions;
using KelvorCore::Scripts::ClassTypeReference;

// An owner whose AI methods record what they were called for.
class Walker : public engine::Behaviour {
 public:
  KV_AI_CLASS_TYPE(Walker);
  std::vector<std::string> calls;
  void EnterIdle() { calls.push_back("enter Idle"); }
  void ExitIdle() { calls.push_back("exit Idle"); }
  void TickIdle() { calls.push_back("tick Idle"); }
  void EnterWalk() { calls.push_back("enter Walk"); }
  void Secret() { calls.push_back("secret"); }
};

// The two strings together form the reference used in the assets, "Tests.Walker, Tests". Secret
// goes in as a plain method: it can be looked up by name, but states cannot be wired to it.
KV_AI_CLASS(Walker, "Tests.Walker", "Tests", KV_AI_METHOD(EnterIdle), KV_AI_METHOD(ExitIdle), KV_AI_METHOD(TickIdle),
            KV_AI_METHOD(EnterWalk), KV_AI_PLAIN_METHOD(Secret))

// Idle (enter, exit and tick wired) and Walk (enter wired); Idle -> Walk on "Go", Walk -> Idle on
// "Stop"; "Unused" is a condition nobody registers.
constexpr const char* kGraph = R"({
  "states": [
    {"name": "Idle", "kind": "AIState", "enterMethod": 0, "exitMethod": 1, "tickMethod": 2,
     "currentEnterName": "EnterIdle", "currentExitName": "ExitIdle", "currentTickName": "TickIdle"},
    {"name": "Walk", "kind": "FsmState", "enterMethod": 0, "currentEnterName": "EnterWalk"}
  ],
  "conditions": ["Go", "Stop", "Unused"],
  "defaultState": 0,
  "definedTransitions": [
    {"fromState": 0, "toState": 1, "condition": 0},
    {"fromState": 1, "toState": 0, "condition": 1},
    {"fromState": 1, "toState": 0, "condition": 2}
  ]
})";

// A parse error fails the test without stopping it, and the caller gets null.
std::shared_ptr<const BaseVisualTransitions> Graph(const std::string& text = kGraph) {
  auto graph = AIStateMachine::ParseGraph(text, "ai/test.json");
  EXPECT_TRUE(graph.ok()) << graph.ErrorText();
  return graph.ok() ? graph.value() : nullptr;
}

// Makes the designer asset that a controller is given. Several controllers may share one, as the
// test with two agents does.
std::shared_ptr<const AIStateMachine> Machine(std::shared_ptr<const BaseVisualTransitions> graph,
                                              const std::string& owner = "Tests.Walker, Tests") {
  auto machine = std::make_shared<AIStateMachine>();
  machine->classRef = ClassTypeReference(owner);
  machine->transitions = std::move(graph);
  return machine;
}

class AIControllerTest : public ::testing::Test {
 protected:
  // Registration has to come before a test builds its ClassTypeReference, which looks the class up
  // by name and warns when it is not found.
  AIControllerTest() { KelvorCore::Scripts::AIClassRegistry::Register<Walker>(); }

  // Plain pointers into the object that Make built. The walker is null when it was built without
  // an owner.
  struct Agent {
    Walker* walker;
    AIController* controller;
  };

  // Built inactive so the asset is in place before the controller's creation step.
  Agent Make(std::shared_ptr<const AIStateMachine> machine, const std::string& name = "Agent", bool withOwner = true) {
    engine::GameObject& object = engine::GameObject::Create(name);
    object.SetActive(false);
    Walker* walker = withOwner ? &object.AddComponent<Walker>() : nullptr;
    auto& controller = object.AddComponent<AIController>();
    controller.SetStateMachineAsset(std::move(machine));
    // Activation runs the creation step, so errors in the asset or the owner are logged here and
    // not in InitAI.
    object.SetActive(true);
    return {walker, &controller};
  }

  // Gives an empty name while no state has been entered. Needs a controller that has its machine.
  static std::string Current(AIController& controller) {
    return controller.StateMachine()->CurrentState() ? controller.StateMachine()->CurrentState()->name : "";
  }

  engine::Engine engine;
};

TEST_F(AIControllerTest, ConditionsRegisteredBeforeInitAIDriveTheGraph) {
  Agent agent = Make(Machine(Graph()));
  bool go = false;
  // The flag is captured by reference, so the test can fire the transition later without
  // registering again.
  agent.controller->SetConditionParameter("Go", [&go] { return go; });
  agent.controller->InitAI();
  agent.controller->SetAIEnabled(true);
  // The default state is entered before the first tick.
  EXPECT_EQ(agent.walker->calls, (std::vector<std::string>{"enter Idle"}));

  engine.Tick(0.02f);
  EXPECT_EQ(Current(*agent.controller), "Idle");
  go = true;
  engine.Tick(0.02f);
  EXPECT_EQ(Current(*agent.controller), "Walk");
  // The second tick adds no "tick Idle": the transition is tried before the state's own tick. Walk
  // has no tick method, so ticking it would leave no trace in the list.
  EXPECT_EQ(agent.walker->calls,
            (std::vector<std::string>{"enter Idle", "tick Idle", "exit Idle", "enter Walk"}));

  // InitAI runs once: a second call enters nothing again.
  agent.controller->InitAI();
  EXPECT_EQ(agent.walker->calls.size(), 4u);
}

TEST_F(AIControllerTest, PredicatesAfterInitAIAndUnregisteredNamesNeverFire) {
  Agent agent = Make(Machine(Graph()));
  agent.controller->InitAI();
  agent.controller->SetAIEnabled(true);
  // Too late to matter: InitAI has already built the Idle to Walk transition with the predicate it
  // had then.
  agent.controller->SetConditionParameter("Go", [] { return true; });
  engine.Tick(0.02f);
  engine.Tick(0.02f);
  EXPECT_EQ(Current(*agent.controller), "Idle");
  // The dictionary and the graph hold the new predicate; the built transition kept the old one.
  EXPECT_TRUE(agent.controller->StateMachine()->GetCondition("Go")());
  // A name that nobody registers still gets a predicate that can be called, and it answers false.
  EXPECT_FALSE(agent.controller->StateMachine()->GetCondition("Unused")());
}

TEST_F(AIControllerTest, TicksOnlyWhileEnabled) {
  Agent agent = Make(Machine(Graph()));
  // Go is true from the start, so only the disabled AI can hold the machine in Idle.
  agent.controller->SetConditionParameter("Go", [] { return true; });
  agent.controller->InitAI();
  engine.Tick(0.02f);
  // InitAI has entered Idle although the AI is still disabled; being enabled matters for ticks,
  // not for entering the default state.
  EXPECT_EQ(Current(*agent.controller), "Idle");
  agent.controller->SetAIEnabled(true);
  engine.Tick(0.02f);
  EXPECT_EQ(Current(*agent.controller), "Walk");
}

TEST_F(AIControllerTest, TwoControllersSharingOneGraphHoldTheirOwnStates) {
  auto asset = Machine(Graph());
  Agent first = Make(asset, "First");
  Agent second = Make(asset, "Second");
  bool go = false;
  // Only the first agent gets a predicate. If the machines shared their conditions, the second
  // would move to Walk too.
  first.controller->SetConditionParameter("Go", [&go] { return go; });
  for (Agent* agent : {&first, &second}) {
    agent->controller->InitAI();
    agent->controller->SetAIEnabled(true);
  }
  go = true;
  engine.Tick(0.02f);
  EXPECT_EQ(Current(*first.controller), "Walk");
  EXPECT_EQ(Current(*second.controller), "Idle");
  EXPECT_EQ(second.walker->calls, (std::vector<std::string>{"enter Idle", "tick Idle"}));
  // Each works on private states; the designer asset has none and no predicates.
  EXPECT_NE(first.controller->StateMachine()->CurrentState(), asset->transitions->states[1]);
  // InitAI must leave the shared asset as it was, or the next agent made from it would start with
  // another one's states and predicates.
  EXPECT_TRUE(asset->transitions->cloneStates.empty());
  EXPECT_TRUE(asset->ConditionDict.empty());
}

TEST_F(AIControllerTest, ANegativeMethodIndexWiresNothingWhateverTheName) {
  // EnterIdle does exist on the owner, so only the index of -1 can keep it from being wired. The
  // tick method has a valid index and shows that the state itself runs. The graph names no default
  // state, and its only state is entered.
  const std::string graph = R"({"states": [{"name": "Idle", "enterMethod": -1, "currentEnterName": "EnterIdle",
                                            "tickMethod": 2, "currentTickName": "TickIdle"}],
                                "conditions": []})";
  Agent agent = Make(Machine(Graph(graph)));
  agent.controller->InitAI();
  agent.controller->SetAIEnabled(true);
  engine.Tick(0.02f);
  EXPECT_EQ(agent.walker->calls, (std::vector<std::string>{"tick Idle"}));
}

// Each row breaks the creation step in one way. The error is logged and not thrown, so Make
// returns normally in every case.
TEST_F(AIControllerTest, CreationStepErrorsLeaveTheControllerInert) {
  struct Case {
    const char* what;
    std::string graph;
    std::string owner;
    bool withAsset;
    bool withOwner;
    std::string error;
  };
  // The faulty state sits in the middle on purpose, so the test can tell what happens to the
  // states on either side of it.
  const std::string unmarked = R"({"states": [
      {"name": "Idle", "enterMethod": 0, "currentEnterName": "EnterIdle"},
      {"name": "Sneak", "enterMethod": 0, "currentEnterName": "Secret"},
      {"name": "Walk", "enterMethod": 0, "currentEnterName": "EnterWalk"}], "conditions": []})";
  const std::vector<Case> cases = {
      {"no asset", kGraph, "Tests.Walker, Tests", false, true, "State Machine is Null"},
      {"no owner", kGraph, "Tests.Walker, Tests", true, false, "AI Controller is missing AI State Machine class: Walker"},
      {"unmarked method", unmarked, "Tests.Walker, Tests", true, true,
       "Sneak state doesn't have same method with class: Walker"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh capture for each row, so that the count below sees only this row's errors.
    engine::LogCapture capture;
    Make(c.withAsset ? Machine(Graph(c.graph), c.owner) : nullptr, c.what, c.withOwner);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, c.error)) << c.error;
    // Exactly one error: the step stops at the first problem and does not report follow-ups.
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
  }

  // The states before the faulty one stay wired, the ones after it do not.
  Agent agent = Make(Machine(Graph(unmarked)), "Partial");
  AIStateMachine& machine = *agent.controller->StateMachine();
  // Called on the machine directly, without InitAI. It enters the first state, whose method was
  // wired before the faulty one was reached.
  machine.RegisterStates();
  EXPECT_EQ(agent.walker->calls, (std::vector<std::string>{"enter Idle"}));
  // State 2 is Walk. Its method is marked and valid, yet entering it records nothing, because
  // wiring stopped at Sneak.
  machine.SetState(machine.CloneTransitions().States()[2]);
  EXPECT_EQ(agent.walker->calls, (std::vector<std::string>{"enter Idle"}));
}

TEST_F(AIControllerTest, MethodLookupAndBadRowsRaise) {
  Agent agent = Make(Machine(Graph()), "Owner");
  // Caught by hand because the message is checked too. "Owner" in it is the name of the game
  // object, not of the class.
  try {
    AIController::GetMethodFromComponent(*agent.walker, "Fly");
    ADD_FAILURE() << "no error";
  } catch (const engine::Exception& e) {
    EXPECT_STREQ(e.what(), "Component:Owner does not have the method: Fly");
  }
  // Unmarked methods are in the table but not offered to states.
  AIController::GetMethodFromComponent(*agent.walker, "Secret").invoke(*agent.walker);
  EXPECT_EQ(agent.walker->calls.back(), "secret");
  // The names come in the order of registration, without the unmarked Secret.
  EXPECT_EQ(AIController::GetMethodNames(agent.walker),
            (std::vector<std::string>{"EnterIdle", "ExitIdle", "TickIdle", "EnterWalk"}));
  EXPECT_TRUE(AIController::GetMethodNames(nullptr).empty());

  // One state and one condition, so index 4 is out of range for toState while the condition is
  // valid. The parser accepts such rows; the range is checked when InitAI builds the transitions.
  const std::string badState = R"({"states": [{"name": "Idle"}], "conditions": ["Go"],
                                   "definedTransitions": [{"fromState": 0, "toState": 4, "condition": 0}]})";
  // The same for a transition from any state, which has no fromState: the state is valid and
  // condition 3 does not exist.
  const std::string badCondition = R"({"states": [{"name": "Idle"}], "conditions": ["Go"],
                                       "anyDefinedTransitions": [{"toState": 0, "condition": 3}]})";
  for (const std::string& graph : {badState, badCondition}) {
    Agent bad = Make(Machine(Graph(graph)), "Bad");
    EXPECT_THROW(bad.controller->InitAI(), engine::ArgumentOutOfRangeException);
    // A failed InitAI must not count as done.
    EXPECT_FALSE(bad.controller->AIInitialized());
  }
}

// Init is called directly with an empty set of predicates. Through the controller this does not
// come up, since names without a predicate get one that answers false.
TEST_F(AIControllerTest, AConditionNameWithoutPredicateIsAMissingArgument) {
  auto machine = Machine(Graph())->CloneAsset();
  BaseVisualTransitions& graph = machine->CloneTransitions();
  try {
    graph.Init({});  // no predicate for "Go"
    ADD_FAILURE() << "no error";
  } catch (const engine::ArgumentNullException& e) {
    // The message is the expression that turned out null, not the name of the condition.
    EXPECT_STREQ(e.what(), "conditions[definedTransition.condition]");
  }
}

// Transitions are found by the state's name and not by its identity. The transition is added to
// the first Idle, the machine is put into a copy of it, and the tick still moves on to Walk.
TEST_F(AIControllerTest, StatesOfOneNameShareTransitions) {
  auto machine = Machine(Graph())->CloneAsset();
  BaseVisualTransitions& graph = machine->CloneTransitions();
  auto twin = graph.States()[0]->Clone();  // a second "Idle"
  machine->AddTransition(graph.States()[0], graph.States()[1], [] { return true; });
  machine->SetState(twin);
  machine->Tick();
  EXPECT_EQ(machine->CurrentState(), graph.States()[1]);
}

TEST(ClassTypeReferenceTest, UnknownNamesWarnAndKeepTheirShortName) {
  // The capture has to exist before the reference, because the warning is logged while the
  // reference is constructed.
  engine::LogCapture capture;
  ClassTypeReference reference("Game.Nowhere.Ghost, Game");
  EXPECT_EQ(reference.type(), nullptr);
  // The short name is what stands after the last dot and before the comma, and it is available
  // even when the class is unknown.
  EXPECT_EQ(reference.Name(), "Ghost");
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "'Game.Nowhere.Ghost, Game' was referenced but class type was not found."));
  // Drops the warning from above, so the count below covers only the second reference.
  capture.Clear();
  ClassTypeReference none("");
  EXPECT_EQ(capture.Count(LogLevel::Warning), 0u);
}

TEST(AIStateMachineTest, LoadsThroughTheAssetDatabaseAndReportsBadData) {
  // A folder of its own: test runs of several builds share the temporary directory.
  const engine::testing::TempFolder folder;
  const std::filesystem::path& root = folder.path();
  std::filesystem::create_directories(root / "ai");
  // The stream is a temporary, so the file is flushed and closed by the end of the statement and
  // can be read straight away. The ai folder must exist already.
  auto write = [&root](const std::string& path, const std::string& text) {
    std::ofstream(root / path) << text;
  };
  write("ai/machine.json", R"({"classRef": "Tests.Walker, Tests", "transitions": "ai/graph.json"})");
  write("ai/graph.json", kGraph);
  write("ai/broken.json", R"({"classRef": "Tests.Walker, Tests", "transitions": "ai/badgraph.json"})");
  // Several mistakes in one file: an unknown kind, text where an index belongs and an unknown
  // field. The machine file that points to it is well formed, so the failure has to come up from
  // the graph.
  write("ai/badgraph.json", R"({"states": [{"name": "Idle", "kind": "Robot", "enterMethod": "x"}], "colour": 1})");

  engine::Engine engine;
  // This test has no fixture, so it registers the owner itself. Without that the class reference
  // checked below would have no type.
  KelvorCore::Scripts::AIClassRegistry::Register<Walker>();
  engine::AssetDatabase database(root);
  auto machine = AIStateMachine::Load(engine::AssetRef<AIStateMachine>(database, "ai/machine.json"));
  ASSERT_TRUE(machine.ok()) << machine.ErrorText();
  EXPECT_EQ(machine.value()->transitions->states.size(), 2u);
  EXPECT_NE(machine.value()->ClassRef().type(), nullptr);

  auto broken = AIStateMachine::Load(engine::AssetRef<AIStateMachine>(database, "ai/broken.json"));
  ASSERT_FALSE(broken.ok());
  // Both messages are looked for in one text, so the loader must collect errors and not stop at
  // the first.
  const std::string text = broken.ErrorText();
  EXPECT_NE(text.find("unknown state kind \"Robot\""), std::string::npos) << text;
  EXPECT_NE(text.find("unknown field \"colour\""), std::string::npos) << text;
}

}  // namespace
