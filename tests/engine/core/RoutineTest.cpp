/*
 * Checks when coroutines started on a behaviour run, stop and report errors, and how delayed
 * method calls follow scaled time. Host holds the routines under test; they write to its log,
 * where Update and LateUpdate write too, so comparing the log shows the order within a frame. A
 * test starts routines, ticks the engine and compares. Starting a routine runs it at once up to
 * its first wait, and the rest needs ticks. Invoker plays the same part for Invoke and
 * InvokeRepeating, with its own list of calls.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

struct Host : Behaviour {
  std::vector<std::string> log;
  bool flag = false;

  Routine Frames() {
    log.push_back("start");
    co_await NextFrame();
    log.push_back("f1");
    // Counted from the frame that logged "f1", so "f3" comes two frames later, in the third frame
    // after the start.
    co_await WaitFrames(2);
    log.push_back("f3");
  }
  Routine Seconds(float s) {
    co_await WaitSeconds(s);
    log.push_back("seconds");
  }
  Routine Realtime(float s) {
    co_await WaitSecondsRealtime(s);
    log.push_back("realtime");
  }
  Routine Until() {
    co_await WaitUntil([this] { return flag; });
    log.push_back("until");
  }
  Routine While() {
    // The opposite sense of Until: the condition is true while flag is false, so setting flag
    // releases both routines in the same frame.
    co_await WaitWhile([this] { return !flag; });
    log.push_back("while");
  }
  Routine Fixed() {
    co_await WaitForFixedUpdate();
    log.push_back("fixed");
  }
  Routine EndOfFrame() {
    co_await WaitForEndOfFrame();
    log.push_back("eof");
  }
  Routine Child(int n) {
    log.push_back("child" + std::to_string(n) + ".begin");
    co_await NextFrame();
    log.push_back("child" + std::to_string(n) + ".end");
  }
  Routine InstantChild() {
    log.push_back("instant");
    // Without a co_ keyword this would be a plain function that has to build and return a Routine
    // itself.
    co_return;
  }
  Routine Parent() {
    log.push_back("parent.begin");
    co_await InstantChild();
    co_await Child(1);
    co_await Child(2);
    log.push_back("parent.end");
  }
  Routine Forever() {
    for (;;) {
      log.push_back("tick");
      co_await NextFrame();
    }
  }
  Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("boom");
  }
  Routine DeactivatesItself() {
    log.push_back("before");
    // SetActive returns into the very routine it stops, so the routine's frame must stay valid
    // until the co_await below is reached.
    gameObject().SetActive(false);
    co_await NextFrame();
    log.push_back("after");
  }
  // Keeps its own number in its frame over a frame's wait, and says where that frame is.
  Routine Numbered(int n, std::vector<const void*>& frames) {
    // A local that is still needed after the co_await lives in the coroutine frame, so its address
    // identifies the frame. The same routine has the same layout each time, so equal addresses
    // mean a reused frame.
    int mine = n;
    frames.push_back(&mine);
    co_await NextFrame();
    log.push_back("n" + std::to_string(mine));
  }
  void Update() override { log.push_back("update"); }
  void LateUpdate() override { log.push_back("late"); }
};

class RoutineTest : public ::testing::Test {
 protected:
  // Members are initialised in declaration order: the Engine exists before the object is created,
  // and go is bound before the initialiser of host uses it.
  Engine engine;
  GameObject& go = GameObject::Create("Host");
  Host& host = go.AddComponent<Host>();
  void Frame(float dt = 0.02f) { engine.Tick(dt); }
  // Drops the lifecycle entries, so a test can compare routine steps alone. Tests about the order
  // within a frame read host.log directly.
  std::vector<std::string> Log() {
    std::vector<std::string> out;
    for (auto& s : host.log) {
      if (s != "update" && s != "late") out.push_back(s);
    }
    return out;
  }
};

TEST_F(RoutineTest, StartRunsToFirstSuspensionAndFramesResumeAfterUpdate) {
  Frame();
  // Clears what the first frame logged, so the comparisons below hold only entries made after the
  // routine started.
  host.log.clear();
  host.StartCoroutine(host.Frames());
  EXPECT_EQ(host.log, (std::vector<std::string>{"start"}));
  Frame();
  EXPECT_EQ(host.log, (std::vector<std::string>{"start", "update", "f1", "late"}));
  Frame();
  Frame();
  EXPECT_EQ(Log(), (std::vector<std::string>{"start", "f1", "f3"}));
}

TEST_F(RoutineTest, EachWaitResumesAtItsPoint) {
  host.StartCoroutine(host.Seconds(0.1f));
  host.StartCoroutine(host.Until());
  host.StartCoroutine(host.While());
  // Four frames of 0.02 s make 0.08 s, still short of the 0.1 s wait, and flag is still false for
  // the other two.
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_TRUE(Log().empty());
  Frame();  // time reaches 0.1 s
  EXPECT_EQ(Log(), (std::vector<std::string>{"seconds"}));
  host.flag = true;
  Frame();
  EXPECT_EQ(Log(), (std::vector<std::string>{"seconds", "until", "while"}));
}

TEST_F(RoutineTest, ScaledWaitsPauseWithTimeScaleRealtimeDoesNot) {
  host.StartCoroutine(host.Seconds(0.05f));
  host.StartCoroutine(host.Realtime(0.05f));
  Time::SetTimeScale(0);
  // Five ticks hand in 0.1 s of unscaled time, enough for the 0.05 s realtime wait, while scaled
  // time stands still.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(Log(), (std::vector<std::string>{"realtime"}));
  Time::SetTimeScale(1);
  // Three frames at scale 1 add 0.06 s, which passes the 0.05 s that the scaled wait still had in
  // full.
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(Log(), (std::vector<std::string>{"realtime", "seconds"}));
}

TEST_F(RoutineTest, ZeroSecondWaitStillWaitsForTheNextFrame) {
  Frame();
  host.log.clear();
  host.StartCoroutine(host.Seconds(0));
  EXPECT_TRUE(Log().empty());
  Frame();
  EXPECT_EQ(Log(), (std::vector<std::string>{"seconds"}));
}

TEST_F(RoutineTest, FixedUpdateAndEndOfFrameWaits) {
  Frame();
  host.log.clear();
  host.StartCoroutine(host.Fixed());
  host.StartCoroutine(host.EndOfFrame());
  Frame(0.01f);  // no fixed step in this frame
  EXPECT_EQ(host.log, (std::vector<std::string>{"update", "late", "eof"}));
  Frame(0.01f);
  // The second 0.01 s frame brings the fixed step due. Fixed steps run ahead of Update, so "fixed"
  // stands before that frame's "update".
  EXPECT_EQ(host.log, (std::vector<std::string>{"update", "late", "eof", "fixed", "update", "late"}));
}

TEST_F(RoutineTest, AwaitedChildrenRunInOrderAndResumeTheParent) {
  host.StartCoroutine(host.Parent());
  // InstantChild never suspends, so the parent goes straight on into Child(1) within the
  // StartCoroutine call.
  EXPECT_EQ(Log(), (std::vector<std::string>{"parent.begin", "instant", "child1.begin"}));
  Frame();
  // When child 1 ends, the parent resumes in the same frame and begins child 2 without losing a
  // frame.
  EXPECT_EQ(Log(), (std::vector<std::string>{"parent.begin", "instant", "child1.begin", "child1.end", "child2.begin"}));
  Frame();
  EXPECT_EQ(Log().back(), "parent.end");
}

// Frames of ended routines are handed out again: never to a routine while another still lives
// in it, and what the new routine keeps in it is its own.
TEST_F(RoutineTest, FramesOfEndedRoutinesAreReusedButNeverShared) {
  std::vector<const void*> frames;
  host.StartCoroutine(host.Numbered(1, frames));
  host.StartCoroutine(host.Numbered(2, frames));
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_NE(frames[0], frames[1]);
  Frame();
  // Routines 1 and 2 have ended, so 3 and 4 take over their two frames, in either order. Routine 5
  // then needs another frame, and stopping it frees that one for 6. Number 5 never reaches its log
  // line.
  host.StartCoroutine(host.Numbered(3, frames));
  host.StartCoroutine(host.Numbered(4, frames));
  const RoutineHandle stopped = host.StartCoroutine(host.Numbered(5, frames));
  host.StopCoroutine(stopped);
  host.StartCoroutine(host.Numbered(6, frames));
  Frame();
  EXPECT_EQ(Log(), (std::vector<std::string>{"n1", "n2", "n3", "n4", "n6"}));
  ASSERT_EQ(frames.size(), 6u);
  EXPECT_TRUE((frames[2] == frames[0] || frames[2] == frames[1]) && (frames[3] == frames[0] || frames[3] == frames[1]))
      << "the two ended routines' frames";
  EXPECT_NE(frames[2], frames[3]);
  EXPECT_EQ(frames[5], frames[4]) << "the stopped routine's frame";
}

TEST_F(RoutineTest, StopsOnDeactivationAndDestroyButNotOnDisable) {
  Ref<Host> ref = host;
  host.StartCoroutine(host.Forever());
  host.SetEnabled(false);
  Frame();
  // One tick comes from the start and one from the frame run while the behaviour was disabled.
  EXPECT_EQ(Log(), (std::vector<std::string>{"tick", "tick"})) << "a disabled behaviour's routines go on";
  go.SetActive(false);
  Frame();
  EXPECT_EQ(Log().size(), 2u);
  go.SetActive(true);
  // Reactivation does not revive the stopped routine, so a new one is started to be running when
  // the object is destroyed.
  host.StartCoroutine(host.Forever());
  Destroy(go);
  Frame();
  EXPECT_FALSE(ref);
}

TEST_F(RoutineTest, DeactivatingItsOwnObjectInsideTheRoutineStopsIt) {
  host.StartCoroutine(host.DeactivatesItself());
  Frame();
  Frame();
  EXPECT_EQ(Log(), (std::vector<std::string>{"before"}));
}

TEST_F(RoutineTest, StopCoroutineAndHandleState) {
  RoutineHandle h = host.StartCoroutine(host.Forever());
  EXPECT_TRUE(h.IsRunning());
  host.StopCoroutine(h);
  EXPECT_FALSE(h.IsRunning());
  Frame();
  EXPECT_EQ(Log(), (std::vector<std::string>{"tick"}));
  RoutineHandle done = host.StartCoroutine(host.InstantChild());
  // The routine finished inside StartCoroutine, so its handle is already over when the caller gets
  // it.
  EXPECT_FALSE(done.IsRunning());
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineWithAnError) {
  LogCapture capture;
  RoutineHandle h = host.StartCoroutine(host.Throws());
  // The exception is raised inside the tick and must not leave it: it ends this routine and turns
  // into a log entry.
  Frame();
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "boom"));
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsAnError) {
  LogCapture capture;
  go.SetActive(false);
  RoutineHandle h = host.StartCoroutine(host.Forever());
  EXPECT_FALSE(h.IsRunning());
  // Forever logs "tick" before its first wait, so an empty log proves that its body was never
  // entered.
  EXPECT_TRUE(Log().empty());
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "inactive"));
}

struct Invoker : Behaviour {
  std::vector<std::string> calls;
  void Ping() { calls.push_back("ping@" + std::to_string(Time::frameCount())); }
  void Pong() { calls.push_back("pong"); }
};

class InvokeTest : public ::testing::Test {
 protected:
  Engine engine;
  GameObject& go = GameObject::Create("Invoker");
  Invoker& inv = go.AddComponent<Invoker>();
};

TEST_F(InvokeTest, InvokeAfterSecondsAndRepeating) {
  inv.Invoke(&Invoker::Ping, 0.05f);
  inv.InvokeRepeating(&Invoker::Pong, 0.02f, 0.04f);
  EXPECT_TRUE(inv.IsInvoking(&Invoker::Ping));
  for (int i = 0; i < 10; ++i) engine.Tick(0.02f);  // 0.2 s
  EXPECT_FALSE(inv.IsInvoking(&Invoker::Ping));
  // The next call would be due at 0.22 s, beyond the 0.2 s that were ticked.
  EXPECT_EQ(std::count(inv.calls.begin(), inv.calls.end(), "pong"), 5);  // 0.02, 0.06, ..., 0.18
  // Matches by prefix, because the text ends in a frame number.
  EXPECT_EQ(std::count_if(inv.calls.begin(), inv.calls.end(), [](auto& c) { return c.rfind("ping", 0) == 0; }), 1);
}

TEST_F(InvokeTest, CancelOneMethodOrAll) {
  inv.Invoke(&Invoker::Ping, 0.02f);
  inv.Invoke(&Invoker::Pong, 0.02f);
  // Both calls are due in the same tick, so only the method pointer decides which one goes.
  inv.CancelInvoke(&Invoker::Ping);
  engine.Tick(0.02f);
  EXPECT_EQ(inv.calls, (std::vector<std::string>{"pong"}));
  inv.InvokeRepeating(&Invoker::Pong, 0.02f, 0.02f);
  inv.CancelInvoke();
  EXPECT_FALSE(inv.IsInvoking());
  engine.Tick(0.02f);
  EXPECT_EQ(inv.calls.size(), 1u);
}

TEST_F(InvokeTest, CancelledWhenTheBehaviourIsDestroyedAndPausedWithTime) {
  inv.Invoke(&Invoker::Ping, 0.04f);
  Time::SetTimeScale(0);
  for (int i = 0; i < 5; ++i) engine.Tick(0.02f);
  EXPECT_TRUE(inv.calls.empty());
  Time::SetTimeScale(1);
  Destroy(go);
  // The call would come due at 0.04 s, in the second of these ticks, after the object is gone.
  // From here on inv dangles and is not read.
  for (int i = 0; i < 5; ++i) engine.Tick(0.02f);
  SUCCEED() << "no call reached the destroyed behaviour (the sanitizer build checks the memory)";
}

}  // namespace
