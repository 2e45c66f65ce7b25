/*
 * Checks StateMachine by comparing call sequences: states record enter, exit and tick in a shared
 * list, and some predicates record that they were asked, so both what happened and in which order
 * is visible. Most tests clear the list after their set-up, leaving only the calls of the step
 * under test. The second part covers BaseTransitions, whose derived class supplies states and
 * transition tables while Create runs, and RegisterStates, which passes them to a machine and
 * enters the default state.
 */
#include "game/frame/StateMachine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "game/frame/BaseTransitions.h"
#include "game/frame/StateMachineExtension.h"

namespace kv_frame_test {
namespace {

using KelvorCore::Scripts::BaseTransitions;
using KelvorCore::Scripts::IState;
using KelvorCore::Scripts::StateMachine;
using KelvorCore::Scripts::StateMachineExtension;
using Calls = std::vector<std::string>;

// Keeps a reference to the list and not a copy, so several states write into one sequence. The
// list has to outlive the states.
class RecordingState : public IState {
 public:
  RecordingState(std::string name, Calls& calls) : _name(std::move(name)), _calls(calls) {}
  void OnEnter() override { _calls.push_back(_name + ".enter"); }
  void OnExit() override { _calls.push_back(_name + ".exit"); }
  void Tick() override { _calls.push_back(_name + ".tick"); }

 private:
  std::string _name;
  Calls& _calls;
};

// Transitions are keyed by class, so the tests need distinct classes.
class StateA : public RecordingState {
  using RecordingState::RecordingState;
};
class StateB : public RecordingState {
  using RecordingState::RecordingState;
};
class StateC : public RecordingState {
  using RecordingState::RecordingState;
};

class StateMachineTest : public ::testing::Test {
 protected:
  // A predicate that records that it was asked.
  StateMachine::Predicate Answer(std::string name, bool result) {
    // The closure owns its name but reaches the list through this, so the predicate must not be
    // called after the fixture is gone.
    return [this, name = std::move(name), result] {
      calls.push_back(name + "?");
      return result;
    };
  }
  // Unlike Answer, this and Never leave no record, so sequences built with them contain state
  // calls only.
  static StateMachine::Predicate Always() {
    return [] { return true; };
  }
  static StateMachine::Predicate Never() {
    return [] { return false; };
  }

  // Declared before the states and the machine, so it is constructed before them and destroyed
  // after them; they hold references to it.
  Calls calls;
  // Held as IState although the objects are StateA, StateB and StateC, so the machine must key its
  // transitions by the object's dynamic class.
  std::shared_ptr<IState> a = std::make_shared<StateA>("A", calls);
  std::shared_ptr<IState> b = std::make_shared<StateB>("B", calls);
  std::shared_ptr<IState> c = std::make_shared<StateC>("C", calls);
  StateMachine machine;
};

TEST_F(StateMachineTest, FirstStateIsEnteredAndTickTakesAtMostOneTransition) {
  machine.AddTransition(a, b, Always());
  machine.AddTransition(b, c, Always());
  machine.SetState(a);
  EXPECT_EQ(calls, (Calls{"A.enter"}));

  calls.clear();
  // Both conditions are true, so a machine that kept going until nothing fired would end in C. It
  // must stop in B after one change.
  machine.Tick();
  EXPECT_EQ(calls, (Calls{"A.exit", "B.enter", "B.tick"})) << "the new state ticks in the same call";
  EXPECT_EQ(machine.CurrentState(), b);
}

TEST_F(StateMachineTest, AnyTransitionsComeFirstAndEvaluationStopsAtTheFirstTrueCondition) {
  machine.AddAnyTransition(c, Answer("anyC", false));
  machine.AddTransition(a, b, Answer("AtoB", true));
  machine.AddTransition(a, c, Answer("AtoC", true));
  machine.SetState(a);
  calls.clear();

  // The any-transition is asked first and declines, then A's own are asked in the order they were
  // added. AtoC would be true as well, but its record is missing because AtoB already won.
  machine.Tick();

  EXPECT_EQ(calls, (Calls{"anyC?", "AtoB?", "A.exit", "B.enter", "B.tick"}));
}

TEST_F(StateMachineTest, AnyTransitionToTheCurrentStateIsChosenButChangesNothing) {
  machine.AddAnyTransition(a, Answer("anyA", true));
  machine.AddTransition(a, b, Answer("AtoB", true));
  machine.SetState(a);
  calls.clear();

  // The any-transition wins the selection, which ends the evaluation, but its target is already
  // current, so there is no exit or enter and A just ticks.
  machine.Tick();

  EXPECT_EQ(calls, (Calls{"anyA?", "A.tick"})) << "the state's own transitions are not asked";
  EXPECT_EQ(machine.CurrentState(), a);
}

TEST_F(StateMachineTest, StateObjectsOfOneClassShareTheirTransitions) {
  auto otherA = std::make_shared<StateA>("A2", calls);
  machine.AddTransition(a, b, Always());
  // The transition was registered with a, and the machine now runs a different StateA object. The
  // rule applies because the lookup uses the class and not the object.
  machine.SetState(otherA);
  calls.clear();

  machine.Tick();

  EXPECT_EQ(machine.CurrentState(), b);
  EXPECT_EQ(calls, (Calls{"A2.exit", "B.enter", "B.tick"}));
}

TEST_F(StateMachineTest, ClassWithoutTransitionsStaysUntilAnAnyTransitionFires) {
  bool leave = false;
  // Captures by reference, so setting leave later changes the answer of the already registered
  // predicate on the next tick.
  machine.AddAnyTransition(c, [&] { return leave; });
  machine.SetState(b);
  machine.Tick();
  machine.Tick();
  EXPECT_EQ(machine.CurrentState(), b);

  leave = true;
  machine.Tick();
  EXPECT_EQ(machine.CurrentState(), c);
}

TEST_F(StateMachineTest, SkipPredicatesOfAClassPairDecideExitAndEnter) {
  enum class Via { Transition, SetState };
  struct Case {
    const char* label;
    bool ignoreExit;
    bool ignoreEnter;
    Via via;
    Calls expected;
  };
  // Both predicates are asked, exit first, before anything changes.
  const std::vector<Case> cases = {
      {"no skipping", false, false, Via::Transition, {"skipExit?", "skipEnter?", "A.exit", "B.enter"}},
      {"skip exit", true, false, Via::Transition, {"skipExit?", "skipEnter?", "B.enter"}},
      {"skip enter", false, true, Via::Transition, {"skipExit?", "skipEnter?", "A.exit"}},
      {"skip both", true, true, Via::Transition, {"skipExit?", "skipEnter?"}},
      {"skip exit on a direct change", true, false, Via::SetState, {"skipExit?", "skipEnter?", "B.enter"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    calls.clear();
    // A new machine for each case, because the skip predicates of a class pair stay those of its
    // first registration; a shared machine would keep the first case's answers.
    StateMachine m;
    // The condition holds only in the cases that go through Tick. In the direct case the same
    // registration serves just for its skip predicates, which SetState must consult too.
    m.AddTransition(a, b, [&] { return c.via == Via::Transition; }, Answer("skipExit", c.ignoreExit),
                    Answer("skipEnter", c.ignoreEnter));
    m.SetState(a);
    calls.clear();
    if (c.via == Via::Transition) {
      m.Tick();
      // pop_back on an empty vector is undefined behaviour, so the test stops here if nothing was
      // recorded.
      ASSERT_FALSE(calls.empty());
      calls.pop_back();  // B.tick
    } else {
      m.SetState(b);
    }
    EXPECT_EQ(calls, c.expected);
    EXPECT_EQ(m.CurrentState(), b);
  }
}

TEST_F(StateMachineTest, SkipPredicatesOfAPairAreThoseOfItsFirstRegistration) {
  auto otherB = std::make_shared<StateB>("B2", calls);
  machine.AddTransition(a, b, Never());
  // StateA to StateB already has an entry without skip predicates, so the two given here are
  // dropped while the transition itself is kept. Had they counted, the exit and enter records
  // would be missing and only B2.tick would remain.
  machine.AddTransition(a, otherB, Always(), Always(), Always());
  machine.SetState(a);
  calls.clear();

  machine.Tick();

  EXPECT_EQ(machine.CurrentState(), otherB) << "the second transition was still added";
  EXPECT_EQ(calls, (Calls{"A.exit", "B2.enter", "B2.tick"}));
}

TEST_F(StateMachineTest, SameObjectIsNoChangeButAnotherObjectOfTheClassIs) {
  auto otherA = std::make_shared<StateA>("A2", calls);
  // The condition never holds; the registration exists to give the pair (StateA, StateA) its skip
  // rule.
  machine.AddTransition(a, otherA, Never(), Answer("skipExit", false), Answer("skipEnter", true));
  machine.SetState(a);
  calls.clear();

  // The same object is no change at all: not even the skip predicates are asked.
  machine.SetState(a);
  EXPECT_TRUE(calls.empty());

  // Another object of the same class is a real change. Exit runs because skipExit answers false,
  // and A2.enter is missing because skipEnter answers true.
  machine.SetState(otherA);
  EXPECT_EQ(calls, (Calls{"skipExit?", "skipEnter?", "A.exit"})) << "the (A, A) rule applies";
  EXPECT_EQ(machine.CurrentState(), otherA);
}

TEST_F(StateMachineTest, EmptyArgumentsAreRejectedBeforeAnythingChanges) {
  machine.SetState(a);
  calls.clear();

  EXPECT_THROW(machine.SetState(nullptr), engine::ArgumentNullException);
  EXPECT_THROW(machine.AddTransition(nullptr, b, Always()), engine::ArgumentNullException);
  EXPECT_THROW(machine.AddTransition(a, nullptr, Always()), engine::ArgumentNullException);
  EXPECT_THROW(machine.AddTransition(a, b, nullptr), engine::ArgumentNullException);
  EXPECT_THROW(machine.AddAnyTransition(nullptr, Always()), engine::ArgumentNullException);
  EXPECT_THROW(machine.AddAnyTransition(b, nullptr), engine::ArgumentNullException);

  EXPECT_EQ(machine.CurrentState(), a);
  // Several rejected calls carried a condition that is always true. If one had left an entry
  // behind, this tick could do more than A.tick.
  machine.Tick();
  EXPECT_EQ(calls, (Calls{"A.tick"})) << "no transition was registered";
}

// An owner with two states, written the way the game's managers write theirs.
struct Owner {
  Calls calls;
  bool started = false;
};

// Create supplies the BuildKey, so callers pass only the owner and the arguments after it, here
// the tag.
class OwnerTransitions final : public BaseTransitions<Owner> {
 public:
  OwnerTransitions(BuildKey key, Owner& owner, std::string tag) : BaseTransitions(key, owner), _tag(std::move(tag)) {}

  std::shared_ptr<IState> idle;
  std::shared_ptr<IState> running;

 protected:
  void InitStatesObjects() override {
    Context().calls.push_back(_tag + ":InitStatesObjects");
    idle = std::make_shared<StateA>("Idle", Context().calls);
    running = std::make_shared<StateB>("Running", Context().calls);
  }
  std::shared_ptr<IState> GetDefaultState() override {
    // The record tells whether InitStatesObjects had already run. A default requested before that
    // would be null.
    Context().calls.push_back(idle ? "GetDefaultState(states exist)" : "GetDefaultState(no states)");
    return idle;
  }
  void DefineTransitions() override {
    Context().calls.push_back("DefineTransitions");
    // The predicate captures the owner and not this: the machine keeps it after the transitions
    // object is destroyed, and a captured this would then dangle.
    Owner& owner = Context();
    AddTransition(idle, running, [&owner] { return owner.started; });
  }
  void DefineAnyTransitions() override {
    Context().calls.push_back("DefineAnyTransitions");
    Owner& owner = Context();
    // True for as long as the owner is not started, also while Idle is current. The machine then
    // selects it without changing state.
    AddAnyTransition(idle, [&owner] { return !owner.started; });
  }

 private:
  std::string _tag;
};

TEST(BaseTransitionsTest, CreateRunsTheDerivedDefinitionsInTheirFixedOrder) {
  Owner owner;
  // C++ does not dispatch to derived overrides from a base constructor, so these steps can only
  // run once the object is complete, which is what Create takes care of.
  auto transitions = OwnerTransitions::Create<OwnerTransitions>(owner, "owner");

  EXPECT_EQ(owner.calls, (Calls{"owner:InitStatesObjects", "GetDefaultState(states exist)", "DefineTransitions",
                                "DefineAnyTransitions"}));
  EXPECT_EQ(&transitions->Context(), &owner);
  EXPECT_EQ(transitions->DefaultState(), transitions->idle);
  ASSERT_EQ(transitions->Transitions().size(), 1u);
  EXPECT_EQ(transitions->Transitions()[0].from, transitions->idle);
  EXPECT_EQ(transitions->Transitions()[0].to, transitions->running);
  // The definition gave no skip predicate, so the stored one is empty.
  EXPECT_FALSE(transitions->Transitions()[0].ignoreExitForFromState);
  ASSERT_EQ(transitions->AnyTransitions().size(), 1u);
  EXPECT_EQ(transitions->AnyTransitions()[0].to, transitions->idle);
}

TEST(BaseTransitionsTest, RegisterStatesCopiesTheTablesAndEntersTheDefaultStateOnce) {
  Owner owner;
  StateMachine machine;
  {
    auto transitions = OwnerTransitions::Create<OwnerTransitions>(owner, "owner");
    // Drops the records made during Create, so what follows comes from RegisterStates alone.
    owner.calls.clear();
    StateMachineExtension::RegisterStates(machine, *transitions);
  }  // the machine keeps the states alive without the transitions object
  EXPECT_EQ(owner.calls, (Calls{"Idle.enter"}));

  owner.calls.clear();
  machine.Tick();
  EXPECT_EQ(owner.calls, (Calls{"Idle.tick"}));

  owner.started = true;
  owner.calls.clear();
  // With started true the any-transition declines and Idle's own transition fires. Resetting the
  // flag below turns both answers round.
  machine.Tick();
  EXPECT_EQ(owner.calls, (Calls{"Idle.exit", "Running.enter", "Running.tick"}));

  owner.started = false;
  owner.calls.clear();
  machine.Tick();
  EXPECT_EQ(owner.calls, (Calls{"Running.exit", "Idle.enter", "Idle.tick"})) << "any-transition back";
}

}  // namespace
}  // namespace kv_frame_test
