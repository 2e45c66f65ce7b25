/*
 * Pins down the order of lifecycle callbacks and what happens around them: fixed steps, deferred
 * and immediate destruction, scene unloading, focus, quit requests, throwing callbacks and
 * logging. Many tests attach a Recorder, which writes entries such as "A.Update" into a CallLog,
 * then tick the engine and compare the log, so a missing, extra or misplaced call shows up. A log
 * has to outlive the objects that write to it, teardown included. A tick of 0.02 s gives one fixed
 * step from a fresh start, and a shorter one may give none.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

using engine::Destroy;
using engine::Engine;
using engine::GameObject;
using engine::Ref;
using kvtest::CallLog;
using kvtest::Recorder;

namespace {

class LifecycleTest : public ::testing::Test {
 protected:
  CallLog log;  // declared first: the engine's teardown still writes to it
  Engine engine;
  // One frame of exactly one fixed step, so every frame has FixedUpdate before Update.
  void Frame(float dt = 0.02f) { engine.Tick(dt); }
};

// Each case receives an engine and an object that already has its Recorder. That is why the
// expected logs begin with Awake and OnEnable, which run inside AddComponent before the case acts.
TEST(LifecycleSequence, CreateDeactivateReactivateDestroy) {
  struct Case {
    const char* name;
    std::function<void(Engine&, Ref<GameObject>&)> act;
    CallLog expected;
  };
  const std::vector<Case> cases = {
      {"create then one frame",
       [](Engine& e, Ref<GameObject>&) { e.Tick(0.02f); },
       {"A.Awake", "A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}},
      {"a frame too short for a fixed step",
       [](Engine& e, Ref<GameObject>&) { e.Tick(0.01f); },
       {"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}},
      {"deactivate before the first frame: no Start",
       [](Engine& e, Ref<GameObject>& go) {
         // OnDisable follows at once, but Start was still waiting for the first frame and so is
         // never called.
         go->SetActive(false);
         e.Tick(0.02f);
       },
       {"A.Awake", "A.OnEnable", "A.OnDisable"}},
      {"deactivate and reactivate: Awake once, Start once",
       [](Engine& e, Ref<GameObject>& go) {
         e.Tick(0.02f);
         go->SetActive(false);
         go->SetActive(true);
         e.Tick(0.02f);
       },
       {"A.Awake", "A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate", "A.OnDisable", "A.OnEnable",
        "A.FixedUpdate", "A.Update", "A.LateUpdate"}},
      {"destroy mid-frame: no further calls, teardown at end of frame",
       [](Engine& e, Ref<GameObject>& go) {
         e.Tick(0.02f);
         // The hook fires in the second frame's Update. LateUpdate is then skipped, the teardown
         // pair closes that frame, and the third tick adds nothing.
         go->GetComponent<Recorder>()->onUpdate = [](Recorder& self) { Destroy(self.gameObject()); };
         e.Tick(0.02f);
         e.Tick(0.02f);
       },
       {"A.Awake", "A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate", "A.FixedUpdate", "A.Update",
        "A.OnDisable", "A.OnDestroy"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CallLog log;
    Engine engine;
    Ref<GameObject> go = GameObject::Create("A");
    go->AddComponent<Recorder>(log, "A");
    c.act(engine, go);
    // The comparison happens while the engine is still alive, so calls made by its shutdown are
    // not part of the expected logs.
    EXPECT_EQ(log, c.expected);
  }
}

TEST_F(LifecycleTest, ObjectCreatedInactiveWakesWhenActivated) {
  GameObject& parent = GameObject::Create("Parent");
  parent.SetActive(false);
  // The child is active itself, but its inactive parent holds it back, so adding the Recorder does
  // not even run Awake.
  GameObject& child = GameObject::Create("Child", &parent.transform());
  child.AddComponent<Recorder>(log, "C");
  Frame();
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(child.activeInHierarchy());
  parent.SetActive(true);
  // Awake and OnEnable run inside SetActive, with no frame in between; Start has to wait for the
  // next frame.
  EXPECT_EQ(log, (CallLog{"C.Awake", "C.OnEnable"}));
  Frame();
  EXPECT_EQ(log, (CallLog{"C.Awake", "C.OnEnable", "C.Start", "C.FixedUpdate", "C.Update", "C.LateUpdate"}));
}

TEST_F(LifecycleTest, AnOnEnableThatSwitchesOtherObjectsLeavesTheOuterSwitchComplete) {
  // Switching objects on and off from inside OnEnable, repeatedly: every level of nesting has
  // its own list of changed objects, and the outer switch still reaches all of its subtree.
  struct Switcher : engine::Behaviour {
    CallLog* log = nullptr;
    Ref<GameObject> other;
    void OnEnable() override {
      log->push_back(gameObject().name() + ".OnEnable");
      // Switching off and on again makes a nested switch while the outer SetActive is still
      // working through its own subtree. An empty reference, as in the second Switcher, only logs.
      if (GameObject* o = other.get()) {
        o->SetActive(false);
        o->SetActive(true);
      }
    }
  };
  GameObject& outer = GameObject::Create("Outer");
  GameObject& outerChild = GameObject::Create("OuterChild", &outer.transform());
  GameObject& other = GameObject::Create("Other");
  GameObject& otherChild = GameObject::Create("OtherChild", &other.transform());
  // Both objects go inactive before they get their components. On an active object OnEnable would
  // run inside AddComponent, while the Switcher's log pointer is still null.
  outer.SetActive(false);
  other.SetActive(false);
  auto& first = outer.AddComponent<Switcher>();
  first.log = &log;
  first.other = other;
  auto& second = outerChild.AddComponent<Switcher>();
  second.log = &log;
  otherChild.AddComponent<Recorder>(log, "R");
  for (int round = 0; round < 2; ++round) {
    log.clear();
    outer.SetActive(true);
    // In the first round Other is already off, so only the switch to on has an effect and the
    // Recorder wakes for the first time. After that Other stays on, so the second round logs a
    // disable and an enable. In both rounds OuterChild comes last, once the nested switch is done.
    const CallLog expected = round == 0 ? CallLog{"Outer.OnEnable", "R.Awake", "R.OnEnable", "OuterChild.OnEnable"}
                                        : CallLog{"Outer.OnEnable", "R.OnDisable", "R.OnEnable", "OuterChild.OnEnable"};
    EXPECT_EQ(log, expected) << "round " << round;
    EXPECT_TRUE(outerChild.activeInHierarchy());
    EXPECT_TRUE(otherChild.activeInHierarchy());
    outer.SetActive(false);
  }
}

TEST_F(LifecycleTest, DisabledBehaviourIsAwokenButNotEnabledOrStarted) {
  GameObject& go = GameObject::Create("A");
  auto& r = go.AddComponent<Recorder>(log, "A");
  // Awake and OnEnable have already run inside AddComponent, so disabling now adds only OnDisable,
  // and the frame that follows adds nothing.
  r.SetEnabled(false);
  Frame();
  EXPECT_EQ(log, (CallLog{"A.Awake", "A.OnEnable", "A.OnDisable"}));
  log.clear();
  // Start was only postponed: it comes in the first frame in which the behaviour is enabled.
  r.SetEnabled(true);
  Frame();
  EXPECT_EQ(log, (CallLog{"A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsBeforeItsFirstUpdate) {
  GameObject& go = GameObject::Create("A");
  auto& a = go.AddComponent<Recorder>(log, "A");
  Frame();
  log.clear();
  a.onUpdate = [this](Recorder& self) {
    self.gameObject().AddComponent<Recorder>(log, "B");
    self.onUpdate = nullptr;
  };
  Frame();
  // B wakes at once; it has its Start (and then updates) in the next frame, fixed step included.
  EXPECT_EQ(log, (CallLog{"A.FixedUpdate", "A.Update", "B.Awake", "B.OnEnable", "A.LateUpdate"}));
  log.clear();
  Frame();
  // B's Start comes ahead of the fixed step. After that each phase runs through both components,
  // in the order they were added, before the next phase begins.
  EXPECT_EQ(log, (CallLog{"B.Start", "A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update", "A.LateUpdate",
                          "B.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyingParentDestroysChildrenAndRefsReadEmpty) {
  GameObject& parent = GameObject::Create("P");
  GameObject& child = GameObject::Create("C", &parent.transform());
  parent.AddComponent<Recorder>(log, "P");
  auto& childRecorder = child.AddComponent<Recorder>(log, "C");
  Ref<GameObject> parentRef = parent;
  Ref<GameObject> childRef = child;
  Ref<Recorder> recorderRef = childRecorder;
  Frame();
  log.clear();
  Destroy(parent);
  EXPECT_TRUE(parentRef) << "destruction waits for the end of the frame";
  EXPECT_TRUE(parentRef->IsDestroyPending());
  Frame();
  // The frame runs in full, yet an object marked for destruction gets no update calls from it,
  // only the teardown. The parent finishes both of its calls before the child has its first.
  EXPECT_EQ(log, (CallLog{"P.OnDisable", "P.OnDestroy", "C.OnDisable", "C.OnDestroy"}));
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(recorderRef);
  EXPECT_TRUE(recorderRef == nullptr);
}

TEST_F(LifecycleTest, DestroyComponentKeepsObject) {
  GameObject& go = GameObject::Create("A");
  auto& r = go.AddComponent<Recorder>(log, "A");
  Frame();
  log.clear();
  Destroy(r);
  Frame();
  EXPECT_EQ(log, (CallLog{"A.OnDisable", "A.OnDestroy"}));
  EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(go.components().size(), 1u);  // the Transform stays
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForScaledTime) {
  Ref<GameObject> go = GameObject::Create("A");
  // Four frames of 0.02 s add up to 0.08 s, which is too early; the fifth reaches the delay of 0.1
  // s.
  Destroy(*go, 0.1f);
  for (int i = 0; i < 4; ++i) Frame(0.02f);
  EXPECT_TRUE(go);
  Frame(0.02f);
  EXPECT_FALSE(go);
}

TEST_F(LifecycleTest, FixedStepsAccumulateAt50Hz) {
  GameObject& go = GameObject::Create("A");
  go.AddComponent<Recorder>(log, "A");
  auto fixedCount = [&] { return std::count(log.begin(), log.end(), "A.FixedUpdate"); };
  for (int i = 0; i < 60; ++i) Frame(1.0f / 60.0f);
  EXPECT_EQ(fixedCount(), 50);  // one simulated second
  log.clear();
  engine::Time::SetTimeScale(0.5f);
  for (int i = 0; i < 60; ++i) Frame(1.0f / 60.0f);
  // At half speed 60 frames amount to 0.5 s of scaled time, which is 25 steps of 0.02 s.
  EXPECT_EQ(fixedCount(), 25);
  log.clear();
  engine::Time::SetTimeScale(0.0f);
  for (int i = 0; i < 10; ++i) Frame(1.0f / 60.0f);
  EXPECT_EQ(fixedCount(), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "A.Update"), 10) << "updates go on while time is paused";
}

TEST_F(LifecycleTest, StepsThatAreNotOverriddenAreDroppedFromTheirLists) {
  GameObject& go = GameObject::Create("A");
  auto& u = go.AddComponent<kvtest::UpdateOnly>();
  for (int i = 0; i < 5; ++i) Frame(0.02f);
  // Dropping the steps a class does not override must leave its Update running: five frames, five
  // calls.
  EXPECT_EQ(u.updates, 5);
}

TEST_F(LifecycleTest, FindObjectOfTypeSeesActiveObjectsOnly) {
  GameObject& a = GameObject::Create("A");
  auto& ra = a.AddComponent<Recorder>(log, "A");
  GameObject& b = GameObject::Create("B");
  auto& rb = b.AddComponent<Recorder>(log, "B");
  // While both objects are active the one created first is returned; switching it off lets the
  // second one through.
  EXPECT_EQ(engine::FindObjectOfType<Recorder>(), &ra);
  a.SetActive(false);
  EXPECT_EQ(engine::FindObjectOfType<Recorder>(), &rb);
  b.SetActive(false);
  EXPECT_EQ(engine::FindObjectOfType<Recorder>(), nullptr);
  EXPECT_TRUE(engine::FindObjectsOfType<Recorder>().empty());
}

TEST_F(LifecycleTest, ExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
  engine::LogCapture capture;
  GameObject& go = GameObject::Create("A");
  auto& a = go.AddComponent<Recorder>(log, "A");
  a.onUpdate = [](Recorder&) { throw std::runtime_error("Level Manager cannot be null"); };
  GameObject::Create("B").AddComponent<Recorder>(log, "B");
  Frame();
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Level Manager cannot be null"));
  // B was created after A, so its Update in the log shows that the loop went on past the
  // exception.
  EXPECT_NE(std::find(log.begin(), log.end(), "B.Update"), log.end());
}

TEST_F(LifecycleTest, UnloadingASceneTearsDownItsObjectsAtTheEndOfTheFrame) {
  // This log is local to the test and dies before the fixture's engine does. The object writing to
  // it must therefore be gone by the end of the test, which the unload takes care of.
  CallLog shutdownLog;
  GameObject::Create("A").AddComponent<Recorder>(shutdownLog, "A");
  Frame();
  engine::SceneManager::UnloadScene(engine::SceneManager::GetActiveScene());
  // At 0.01 s the frame is too short for a fixed step. The object still gets Update and LateUpdate
  // after the unload request, and its teardown closes the frame.
  Frame(0.01f);
  EXPECT_EQ(shutdownLog, (CallLog{"A.Awake", "A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate",
                                  "A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
}

TEST_F(LifecycleTest, ApplicationFocusReachesActiveBehaviours) {
  struct Focus : engine::Behaviour {
    std::vector<bool> seen;
    void OnApplicationFocus(bool f) override { seen.push_back(f); }
  };
  GameObject& go = GameObject::Create("A");
  auto& f = go.AddComponent<Focus>();
  engine.SendApplicationFocus(false);
  engine.SendApplicationFocus(true);
  go.SetActive(false);
  // The object is inactive by now, so this third change does not reach it and the list stays at
  // two entries.
  engine.SendApplicationFocus(false);
  EXPECT_EQ(f.seen, (std::vector<bool>{false, true}));
}

}  // namespace

namespace {

TEST(Application, FocusChangesReachBehavioursOnceAndQuitIsARequest) {
  struct Focus : engine::Behaviour {
    int lost = 0, gained = 0;
    // The conditional yields one of the two counters itself, not a copy, so the increment lands in
    // the chosen field.
    void OnApplicationFocus(bool f) override { ++(f ? gained : lost); }
  };
  Engine engine;
  auto& f = GameObject::Create("A").AddComponent<Focus>();
  engine::Application::SetFocused(false);
  // Repeating the same focus state is not a change, so no second call goes out and lost stays at
  // 1.
  engine::Application::SetFocused(false);
  engine::Application::SetFocused(true);
  EXPECT_EQ(f.lost, 1);
  EXPECT_EQ(f.gained, 1);
  EXPECT_FALSE(engine::Application::isQuitRequested());
  engine::Application::Quit();
  EXPECT_TRUE(engine::Application::isQuitRequested());
  // Quit leaves the process running, which is why the request can be read and then withdrawn.
  engine::Application::ResetQuitRequest();
  EXPECT_FALSE(engine::Application::version().empty());
}

}  // namespace

namespace {

TEST(LifecycleImmediate, DestroyImmediateOfItselfInsideUpdateIsSafe) {
  kvtest::CallLog log;
  Engine engine;
  GameObject& go = GameObject::Create("A");
  auto& r = go.AddComponent<Recorder>(log, "A");
  GameObject::Create("B").AddComponent<Recorder>(log, "B");
  // Unlike Destroy, this does not wait for the end of the frame: the component goes while its own
  // Update is still on the call stack.
  r.onUpdate = [](Recorder& self) { engine::DestroyImmediate(self); };
  engine.Tick(0.02f);
  engine.Tick(0.02f);
  EXPECT_EQ(std::count(log.begin(), log.end(), "A.Update"), 1);
  // B comes after A in the same pass, so two calls in two ticks show that removing A did not make
  // the loop skip it.
  EXPECT_EQ(std::count(log.begin(), log.end(), "B.Update"), 2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "A.OnDestroy"), 1);
}

}  // namespace

namespace {

TEST(EngineServices, AServiceThatThrowsIsLoggedAndTheFrameGoesOn) {
  struct Throwing : engine::EngineService {
    void OnFrameStart() override { throw std::runtime_error("handler failed"); }
  };
  struct Counting : engine::EngineService {
    int frames = 0;
    void OnFrameEnd() override { ++frames; }
  };
  engine::LogCapture capture;
  Engine engine;
  engine.EmplaceService<Throwing>();
  auto& counting = engine.EmplaceService<Counting>();
  engine.Tick(0.02f);
  // One service throws at the start of the frame, and the other counts at its end, so a count of 1
  // means the frame ran through.
  EXPECT_EQ(counting.frames, 1);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "handler failed"));
}

}  // namespace

namespace {

TEST(LogCounts, EveryLineIsCountedWhateverTheMinimumLevel) {
  engine::LogCapture quiet;  // keeps the lines off the console
  // The counters may already hold lines from earlier, so the test takes starting values and checks
  // only the increase.
  const size_t errors = engine::Log::Count(engine::LogLevel::Error);
  const size_t debug = engine::Log::Count(engine::LogLevel::Debug);
  engine::Log::Error("one");
  engine::Log::Error("two");
  engine::Log::Debug("below the minimum level");
  EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), errors + 2);
  EXPECT_EQ(engine::Log::Count(engine::LogLevel::Debug), debug + 1);
}

}  // namespace

namespace {

// Messages quote file contents: a byte-order mark, invalid UTF-8 or a terminal escape code from a
// hostile file must reach the console and the log file escaped, not raw.
TEST(LogText, RawBytesOfMessagesAreEscapedAndValidTextKept) {
  engine::LogCapture capture;
  // Newline and tab pass through, while other control characters such as the carriage return are
  // escaped. The byte-order mark is written as a code point, and bytes that do not form valid
  // UTF-8 are escaped one at a time, including a character cut off at the end of the message.
  const struct {
    std::string message;
    std::string logged;
  } cases[] = {
      {"plain text\nsecond line\tand a tab", "plain text\nsecond line\tand a tab"},
      {"save: \xEF\xBB\xBF{", "save: \\uFEFF{"},
      {"last read: '\xFF\xFE'", "last read: '\\xFF\\xFE'"},
      {"colour \x1B[31mred\r", "colour \\x1B[31mred\\x0D"},
      {"\xE6\x8C\x91\xE6\x88\x98 \xC3\xA9", "\xE6\x8C\x91\xE6\x88\x98 \xC3\xA9"},
      {"cut \xE6\x8C", "cut \\xE6\\x8C"},
  };
  for (const auto& c : cases) engine::Log::Warning(c.message);
  const std::vector<std::string> logged = capture.Messages(engine::LogLevel::Warning);
  // A wrong count must stop the test here, because the loop below uses the number of logged lines
  // to index the cases.
  ASSERT_EQ(logged.size(), std::size(cases));
  for (size_t i = 0; i < logged.size(); ++i) EXPECT_EQ(logged[i], cases[i].logged);
}

}  // namespace
