/*
 * Pins down which trigger messages are sent, to whom and in what order, as colliders move, change
 * or vanish. Recorders on the objects write into one event list; most tests use a fixture whose
 * Step clears that list, ticks the engine once and returns what the tick produced. Edits are made
 * between steps or inside callbacks, and the next step's exact list shows their effect. Pairs that
 * cease to qualify while both colliders remain in the world end with an exit; pairs that lose a
 * collider end silently.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "PhysicsTestKit.h"
#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

using engine::BoxCollider;
using engine::Collider;
using engine::Engine;
using engine::GameObject;
using engine::Ref;
using engine::Rigidbody;
using engine::Vector3;
using kvtest::AddKinematicBody;
using kvtest::AddShape;
using kvtest::Events;
using kvtest::Kind;
using kvtest::MakeObject;
using kvtest::TriggerRecorder;

namespace {

// Each test gets a fresh engine, and its objects share one list, so a comparison also catches
// messages that should not have been sent. Trigger and Mover differ in two ways: the first is a
// trigger without a body, the second a solid with a kinematic one.
class TriggerPairsTest : public ::testing::Test {
 protected:
  Events events;  // before the engine: teardown may still write
  Engine engine;

  // A static 1x1x1 trigger box with a recorder.
  GameObject& Trigger(const std::string& name, Vector3 at) {
    GameObject& go = MakeObject(name, at);
    AddShape(go, Kind::Box, true);
    go.AddComponent<TriggerRecorder>(events, name);
    return go;
  }
  // A kinematic body with a solid 1x1x1 box and a recorder.
  GameObject& Mover(const std::string& name, Vector3 at) {
    GameObject& go = MakeObject(name, at);
    AddShape(go, Kind::Box, false);
    AddKinematicBody(go);
    go.AddComponent<TriggerRecorder>(events, name);
    return go;
  }
  // Clearing first limits the result to this tick. The list is returned by value, so a caller can
  // keep it while the next step overwrites the original.
  Events Step() {
    events.clear();
    engine.Tick(0.02f);
    return events;
  }
};

// Every pair of shapes, a static trigger and a kinematic body sliding through it along x in steps
// of 0.3: all shapes are 1 wide, so they overlap from x = -0.9 (step 7) to 0.9 (step 13).
TEST(TriggerShapes, EnterStayExitForEveryShapePair) {
  const Kind kinds[] = {Kind::Box, Kind::Sphere, Kind::Capsule};
  for (Kind triggerKind : kinds) {
    for (Kind moverKind : kinds) {
      SCOPED_TRACE(std::string(KindName(triggerKind)) + " trigger, " + KindName(moverKind) + " mover");
      Events events;
      Engine engine;
      GameObject& t = MakeObject("T", Vector3::zero());
      AddShape(t, triggerKind, true);
      t.AddComponent<TriggerRecorder>(events, "T");
      GameObject& m = MakeObject("M", Vector3(-3, 0, 0));
      AddShape(m, moverKind, false);
      AddKinematicBody(m);
      m.AddComponent<TriggerRecorder>(events, "M");

      Events expected;
      // Positions are computed from k instead of being added up, so rounding does not pile up near
      // the edges. The two steps after k = 14 show that nothing follows the exit.
      for (int k = 0; k <= 16; ++k) {
        m.transform().SetPosition(Vector3(-3.0f + 0.3f * static_cast<float>(k), 0, 0));
        engine.Tick(0.02f);
        // T comes first because it was created first; both sides are told in the same step.
        if (k == 7) expected.insert(expected.end(), {"T.Enter(M)", "M.Enter(T)"});
        if (k > 7 && k < 14) expected.insert(expected.end(), {"T.Stay(M)", "M.Stay(T)"});
        if (k == 14) expected.insert(expected.end(), {"T.Exit(M)", "M.Exit(T)"});
      }
      EXPECT_EQ(events, expected);
    }
  }
}

// Most of these placements overlap as bounding boxes, so a test on bounds alone would report a
// pair in the false cases. At (0.9, 0.9) the box's corner is at (0.4, 0.4), 0.566 from the
// sphere's centre and outside its 0.5; at 0.8 it is 0.424 away and inside. The lower cap of the
// capsule is centred at y 0.9: from the box's edge at (0.5, 0.5) it is 0.447 away at x 0.7 and
// 0.566 at x 0.9.
TEST(TriggerShapes, ExactShapesNotTheirBoundingBoxes) {
  struct Case {
    const char* name;
    Kind trigger;
    Vector3 triggerEuler;
    Kind mover;
    Vector3 moverAt;
    bool overlaps;
  };
  const std::vector<Case> cases = {
      {"box corner outside a sphere whose box it enters", Kind::Sphere, {}, Kind::Box, {0.9f, 0, 0.9f}, false},
      {"box corner inside a sphere", Kind::Sphere, {}, Kind::Box, {0.8f, 0, 0.8f}, true},
      {"sphere beside a turned box's face", Kind::Box, {0, 45, 0}, Kind::Sphere, {0.85f, 0, 0.85f}, false},
      {"sphere on a turned box's corner", Kind::Box, {0, 45, 0}, Kind::Sphere, {0, 0, 1.15f}, true},
      {"turned boxes apart along the diagonal", Kind::Box, {0, 45, 0}, Kind::Box, {1.1f, 0, 1.1f}, false},
      {"capsule end above a box", Kind::Box, {}, Kind::Capsule, {0.7f, 1.4f, 0}, true},
      {"capsule end beside a box's edge", Kind::Box, {}, Kind::Capsule, {0.9f, 1.4f, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Events events;
    Engine engine;
    GameObject& t = MakeObject("T", Vector3::zero());
    t.transform().SetEulerAngles(c.triggerEuler);
    AddShape(t, c.trigger, true);
    t.AddComponent<TriggerRecorder>(events, "T");
    GameObject& m = MakeObject("M", c.moverAt);
    AddShape(m, c.mover, false);
    AddKinematicBody(m);
    engine.Tick(0.02f);
    // The mover carries no recorder, so a hit yields one line instead of two.
    EXPECT_EQ(events, c.overlaps ? Events{"T.Enter(M)"} : Events{});
  }
}

// The collider sits on the child and the body on the parent. A message goes to the collider's own
// object and to the body's object, while the other side hears once, naming the child whose
// collider touched it.
TEST_F(TriggerPairsTest, ChildColliderOfMovingParentBelongsToItsBodyAndTellsBothObjects) {
  Trigger("T", Vector3(0, 0, 5));
  GameObject& parent = MakeObject("P", Vector3::zero());
  Rigidbody& body = AddKinematicBody(parent);
  parent.AddComponent<TriggerRecorder>(events, "P");
  GameObject& child = MakeObject("C", Vector3(0, 0, 1), &parent.transform());
  Collider& childCollider = AddShape(child, Kind::Box, false);
  child.AddComponent<TriggerRecorder>(events, "C");

  EXPECT_EQ(childCollider.attachedRigidbody(), &body);
  EXPECT_EQ(Step(), Events{});
  parent.transform().SetPosition(Vector3(0, 0, 3.5f));  // the child reaches the trigger
  // The child keeps its offset of 1 and is now at z 4.5, so its front at 5 is past the trigger's
  // near face at 4.5. The parent has no collider and hears of it through its body.
  EXPECT_EQ(Step(), (Events{"T.Enter(C)", "C.Enter(T)", "P.Enter(T)"}));
  EXPECT_EQ(Step(), (Events{"T.Stay(C)", "C.Stay(T)", "P.Stay(T)"}));
  parent.transform().SetPosition(Vector3(0, 0, 10));
  EXPECT_EQ(Step(), (Events{"T.Exit(C)", "C.Exit(T)", "P.Exit(T)"}));
}

// Two conditions must both hold: at least one side is a trigger, and at least one side has a body.
// Two solids with bodies fail the first, two static triggers the second. It does not matter which
// side brings which.
TEST(TriggerRules, PairsNeedATriggerAndABody) {
  struct Side {
    bool trigger;
    enum { Static, Kinematic, Dynamic } body;
  };
  struct Case {
    const char* name;
    Side a;
    Side b;
    bool pairs;
  };
  const std::vector<Case> cases = {
      {"two static triggers", {true, Side::Static}, {true, Side::Static}, false},
      {"static trigger and static solid", {true, Side::Static}, {false, Side::Static}, false},
      {"two kinematic solids", {false, Side::Kinematic}, {false, Side::Kinematic}, false},
      {"kinematic solid and static solid", {false, Side::Kinematic}, {false, Side::Static}, false},
      {"static trigger and kinematic solid", {true, Side::Static}, {false, Side::Kinematic}, true},
      {"static solid and kinematic trigger", {false, Side::Static}, {true, Side::Kinematic}, true},
      {"two kinematic triggers", {true, Side::Kinematic}, {true, Side::Kinematic}, true},
      {"static trigger and dynamic solid", {true, Side::Static}, {false, Side::Dynamic}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Events events;
    Engine engine;
    auto make = [&](const char* name, Side side, Vector3 at) {
      GameObject& go = MakeObject(name, at);
      AddShape(go, Kind::Box, side.trigger);
      if (side.body != Side::Static) {
        auto& rb = go.AddComponent<Rigidbody>();
        rb.SetIsKinematic(side.body == Side::Kinematic);
        // Without this a dynamic body would start to fall; the kinematic ones ignore it.
        rb.SetUseGravity(false);
      }
      go.AddComponent<TriggerRecorder>(events, name);
    };
    make("A", c.a, Vector3(0, 5, 0));
    // Half a unit apart, the two 1-wide boxes overlap in every case, so a missing pair is due to
    // the rule and not to the distance.
    make("B", c.b, Vector3(0.5f, 5, 0));
    engine.Tick(0.02f);
    EXPECT_EQ(events, c.pairs ? (Events{"A.Enter(B)", "B.Enter(A)"}) : Events{});
  }
}

// Overlap, a trigger and a body are all present here. What prevents the pair is that both
// colliders are attached to the same body.
TEST_F(TriggerPairsTest, CollidersOfOneBodyNeverPairWithEachOther) {
  GameObject& body = Mover("M", Vector3::zero());
  GameObject& part = MakeObject("Part", Vector3(0.2f, 0, 0), &body.transform());
  AddShape(part, Kind::Sphere, true);
  EXPECT_EQ(Step(), Events{});
}

// Bodies at rest (loose trays along the track) keep their pairs without looking for them again;
// a body passing by finds its pairs with them whether it was made before or after them, and a
// resting body destroyed takes its pairs with it; a still trigger moved onto one pairs with it.
TEST_F(TriggerPairsTest, RestingBodiesKeepTheirPairsWhileOthersPassBy) {
  // Order within a step has its own test; sorting keeps this one about which messages are sent.
  auto sorted = [](Events e) {
    std::sort(e.begin(), e.end());
    return e;
  };
  // A kinematic body whose box is itself a trigger, unlike what Trigger or Mover build. That lets
  // resting bodies pair with each other as well as with solid passers-by.
  auto resting = [&](const std::string& name, Vector3 at) -> GameObject& {
    GameObject& go = MakeObject(name, at);
    AddShape(go, Kind::Box, true);
    AddKinematicBody(go);
    go.AddComponent<TriggerRecorder>(events, name);
    return go;
  };
  GameObject& early = Mover("E", Vector3(-5, 0, 0));
  resting("R1", Vector3::zero());
  Ref<GameObject> r2 = resting("R2", Vector3(0.5f, 0, 0));
  GameObject& t = Trigger("T", Vector3(-0.8f, 0, 0));
  GameObject& late = Mover("L", Vector3(5, 0, 0));
  // R1 covers x -0.5 to 0.5, R2 0 to 1 and T -1.3 to -0.3. So R1 meets both of its neighbours,
  // while T and R2 are 0.3 apart.
  EXPECT_EQ(sorted(Step()), sorted({"R1.Enter(R2)", "R2.Enter(R1)", "R1.Enter(T)", "T.Enter(R1)"}));
  const Events resting2 = {"R1.Stay(R2)", "R2.Stay(R1)", "R1.Stay(T)", "T.Stay(R1)"};
  // Long enough for the resting bodies to settle with the still trigger.
  for (int i = 0; i < 80; ++i) ASSERT_EQ(sorted(Step()), sorted(resting2)) << "step " << i;

  // At 0.6 the mover covers 0.1 to 1.1, inside both resting boxes but clear of T. It was made
  // before them; the other mover, made after them, goes to the same place next.
  early.transform().SetPosition(Vector3(0.6f, 0, 0));
  Events expected = resting2;
  expected.insert(expected.end(), {"E.Enter(R1)", "R1.Enter(E)", "E.Enter(R2)", "R2.Enter(E)"});
  EXPECT_EQ(sorted(Step()), sorted(expected));
  // The two movers now coincide, yet no message passes between them, since both are solid.
  late.transform().SetPosition(Vector3(0.6f, 0, 0));
  expected = resting2;
  expected.insert(expected.end(), {"E.Stay(R1)", "R1.Stay(E)", "E.Stay(R2)", "R2.Stay(E)", "L.Enter(R1)",
                                   "R1.Enter(L)", "L.Enter(R2)", "R2.Enter(L)"});
  EXPECT_EQ(sorted(Step()), sorted(expected));
  early.transform().SetPosition(Vector3(-5, 0, 0));
  expected = resting2;
  expected.insert(expected.end(), {"E.Exit(R1)", "R1.Exit(E)", "E.Exit(R2)", "R2.Exit(E)", "L.Stay(R1)",
                                   "R1.Stay(L)", "L.Stay(R2)", "R2.Stay(L)"});
  EXPECT_EQ(sorted(Step()), sorted(expected));
  // R1 and L were touching R2, but its destruction gives them no exit; their remaining pairs go on
  // with Stay.
  engine::Destroy(*r2);
  EXPECT_EQ(sorted(Step()), sorted({"R1.Stay(T)", "T.Stay(R1)", "L.Stay(R1)", "R1.Stay(L)"}));
  EXPECT_FALSE(r2);
  EXPECT_EQ(sorted(Step()), sorted({"R1.Stay(T)", "T.Stay(R1)", "L.Stay(R1)", "R1.Stay(L)"}));
  // The still trigger moves onto the body that now rests there too.
  t.transform().SetPosition(Vector3(0.6f, 0, 0));
  // T now covers 0.1 to 1.1. It still overlaps R1, whose edge is at 0.5, so that pair stays
  // without a break while the one with L begins.
  EXPECT_EQ(sorted(Step()),
            sorted({"R1.Stay(T)", "T.Stay(R1)", "L.Stay(R1)", "R1.Stay(L)", "L.Enter(T)", "T.Enter(L)"}));
}

TEST_F(TriggerPairsTest, IgnoredLayersDoNotPair) {
  GameObject& t = Trigger("T", Vector3::zero());
  GameObject& m = Mover("M", Vector3::zero());
  t.SetLayer(8);
  m.SetLayer(9);
  // Set as (9, 8) and read back as (8, 9): the rule belongs to the pair of layers, whichever is
  // named first.
  engine::Physics::IgnoreLayerCollision(9, 8);
  EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(8, 9));
  EXPECT_EQ(Step(), Events{});
  // The boxes have overlapped since the start, so lifting the rule is enough to produce an enter
  // without movement.
  engine::Physics::IgnoreLayerCollision(8, 9, false);
  EXPECT_EQ(Step(), (Events{"T.Enter(M)", "M.Enter(T)"}));
  EXPECT_THROW(engine::Physics::IgnoreLayerCollision(32, 0), engine::ArgumentOutOfRangeException);
}

// The trigger has settled with the still track when its layer changes; pairing must follow.
TEST_F(TriggerPairsTest, LayerChangesAfterInsertionAreHonoured) {
  GameObject& t = Trigger("T", Vector3::zero());
  GameObject& m = Mover("M", Vector3(5, 0, 0));
  m.SetLayer(9);
  engine::Physics::IgnoreLayerCollision(9, 8);
  // Sixty steps give the still trigger time to settle. M waits at x 5, so no pair exists yet that
  // could carry the old layer along.
  for (int i = 0; i < 60; ++i) Step();
  t.SetLayer(8);
  m.transform().SetPosition(Vector3::zero());
  EXPECT_EQ(Step(), Events{});
  t.SetLayer(0);
  EXPECT_EQ(Step(), (Events{"T.Enter(M)", "M.Enter(T)"}));
  // A layer change that forbids a live pair ends it with an exit, because both colliders are still
  // in the world.
  t.SetLayer(8);
  EXPECT_EQ(Step(), (Events{"T.Exit(M)", "M.Exit(T)"}));
  // A layer outside 0..31 pairs as that layer modulo 32.
  t.SetLayer(40);
  EXPECT_EQ(Step(), Events{});
  // 41 modulo 32 is 9, M's own layer, and 9 with 9 is not ignored. The 40 before it became 8,
  // which is ignored with 9.
  t.SetLayer(41);
  EXPECT_EQ(Step(), (Events{"T.Enter(M)", "M.Enter(T)"}));
}

// A solid body looks for triggers only where the broadphase holds some: a collider that
// becomes a trigger after it settled must be found all the same.
TEST_F(TriggerPairsTest, TriggerChangesAfterInsertionAreHonoured) {
  GameObject& wall = MakeObject("W", Vector3::zero());
  Collider& box = AddShape(wall, Kind::Box, false);
  wall.AddComponent<TriggerRecorder>(events, "W");
  GameObject& m = Mover("M", Vector3(5, 0, 0));
  for (int i = 0; i < 60; ++i) Step();
  m.transform().SetPosition(Vector3::zero());
  // Two solids overlap here without a pair, which makes the flag change below the sole cause of
  // the enter.
  EXPECT_EQ(Step(), Events{});
  box.SetIsTrigger(true);
  EXPECT_EQ(Step(), (Events{"W.Enter(M)", "M.Enter(W)"}));
  // Losing the trigger flag ends the pair with an exit, unlike disabling the collider, which ends
  // it silently.
  box.SetIsTrigger(false);
  EXPECT_EQ(Step(), (Events{"W.Exit(M)", "M.Exit(W)"}));
}

// Leaving the world is not leaving the volume: no exit on either side, and coming back reports
// a fresh enter, which is how a trigger is asked again who is inside it.
TEST_F(TriggerPairsTest, SwitchingOffEndsPairsWithoutExitAndSwitchingOnEntersAgain) {
  // Each case names one way to take a side out of the world and the way back. The functions get
  // both objects, so one sequence serves changes to the mover, to the trigger and to the trigger's
  // parent.
  struct Case {
    const char* name;
    std::function<void(GameObject& t, GameObject& m)> off;
    std::function<void(GameObject& t, GameObject& m)> on;
  };
  const std::vector<Case> cases = {
      {"mover's collider disabled", [](GameObject&, GameObject& m) { m.GetComponent<Collider>()->SetEnabled(false); },
       [](GameObject&, GameObject& m) { m.GetComponent<Collider>()->SetEnabled(true); }},
      {"mover deactivated", [](GameObject&, GameObject& m) { m.SetActive(false); },
       [](GameObject&, GameObject& m) { m.SetActive(true); }},
      {"trigger's collider disabled", [](GameObject& t, GameObject&) { t.GetComponent<Collider>()->SetEnabled(false); },
       [](GameObject& t, GameObject&) { t.GetComponent<Collider>()->SetEnabled(true); }},
      {"trigger's parent deactivated",
       [](GameObject& t, GameObject&) { t.transform().parent()->gameObject().SetActive(false); },
       [](GameObject& t, GameObject&) { t.transform().parent()->gameObject().SetActive(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& holder = MakeObject("Holder", Vector3::zero());
    GameObject& t = Trigger("T", Vector3::zero());
    t.transform().SetParent(&holder.transform());
    GameObject& m = Mover("M", Vector3::zero());
    EXPECT_EQ(Step(), (Events{"T.Enter(M)", "M.Enter(T)"}));
    c.off(t, m);
    EXPECT_EQ(Step(), Events{});
    // A second quiet step shows that the exit is not merely delayed.
    EXPECT_EQ(Step(), Events{});
    c.on(t, m);
    EXPECT_EQ(Step(), (Events{"T.Enter(M)", "M.Enter(T)"}));
    // Off and on again within one frame, as a zone refreshes its volume.
    c.off(t, m);
    c.on(t, m);
    // The pair existed in the last step and exists again now, yet this is an enter and not a stay:
    // switching off dropped the old pair even though no step ran in between.
    EXPECT_EQ(Step(), (Events{"T.Enter(M)", "M.Enter(T)"}));
    EXPECT_EQ(Step(), (Events{"T.Stay(M)", "M.Stay(T)"}));
    // All cases share the fixture's engine, so both objects have to be gone before the next case
    // builds its own. T is a child of the holder and goes with it.
    engine::DestroyImmediate(holder);
    engine::DestroyImmediate(m);
  }
}

// The surviving trigger is told nothing either: its pair with M disappears without an exit, in the
// step after the destruction and in the one that follows.
TEST_F(TriggerPairsTest, DestroyedObjectGetsNoFurtherMessagesAndLeavesNoExit) {
  Trigger("T", Vector3::zero());
  Ref<GameObject> m = Mover("M", Vector3::zero());
  EXPECT_EQ(Step(), (Events{"T.Enter(M)", "M.Enter(T)"}));
  engine::Destroy(*m);
  EXPECT_EQ(Step(), Events{});
  EXPECT_FALSE(m);
  EXPECT_EQ(Step(), Events{});
}

TEST_F(TriggerPairsTest, ColliderDisabledInItsOwnEnterCallback) {
  Trigger("T1", Vector3(-0.3f, 0, 0));
  Trigger("T2", Vector3(0.3f, 0, 0));
  GameObject& m = Mover("M", Vector3(0, 0, 10));
  auto* recorder = m.GetComponent<TriggerRecorder>();
  // The recorder writes its line before calling this, so M.Enter(T1) is still listed although the
  // collider is disabled during that message.
  recorder->onEnter = [](TriggerRecorder& self, Collider&) { self.GetComponent<Collider>()->SetEnabled(false); };
  EXPECT_EQ(Step(), Events{});
  m.transform().SetPosition(Vector3::zero());  // overlaps both triggers at once
  // The first enter switches the mover off: its pair with T2 ends before being reported.
  EXPECT_EQ(Step(), (Events{"T1.Enter(M)", "M.Enter(T1)"}));
  EXPECT_EQ(Step(), Events{});
  // Left in place, the callback would switch the collider off again at the first enter after it is
  // re-enabled.
  recorder->onEnter = nullptr;
  m.GetComponent<Collider>()->SetEnabled(true);
  // T1 reports an enter a second time, since disabling ended its pair; T2 reports its first.
  EXPECT_EQ(Step(), (Events{"T1.Enter(M)", "M.Enter(T1)", "T2.Enter(M)", "M.Enter(T2)"}));
}

// The callback runs while the step is still working through its pairs. Pairs of a destroyed
// collider must be skipped, and a collider made now has to wait: N already overlaps M but is first
// reported in the next step.
TEST_F(TriggerPairsTest, CallbacksMayCreateAndDestroyCollidersMidStep) {
  GameObject& t = Trigger("T", Vector3::zero());
  Ref<GameObject> victim = Trigger("V", Vector3(0.2f, 0, 0));
  GameObject& m = Mover("M", Vector3(0, 0, 10));
  Ref<GameObject> created;
  // Captures locals by reference, which is sound because they live until the test ends, beyond
  // both steps that follow.
  t.GetComponent<TriggerRecorder>()->onEnter = [&](TriggerRecorder&, Collider&) {
    engine::DestroyImmediate(*victim);  // its pair with M comes later in this step
    GameObject& n = MakeObject("N", Vector3(-0.2f, 0, 0));
    AddShape(n, Kind::Sphere, true);
    n.AddComponent<TriggerRecorder>(events, "N");
    created = n;
  };
  EXPECT_EQ(Step(), Events{});
  m.transform().SetPosition(Vector3::zero());
  EXPECT_EQ(Step(), (Events{"T.Enter(M)", "M.Enter(T)"}));
  EXPECT_FALSE(victim);
  ASSERT_TRUE(created);
  // M was created before N, so M hears first in their pair. T and N also overlap but stay silent,
  // as neither has a body.
  EXPECT_EQ(Step(), (Events{"T.Stay(M)", "M.Stay(T)", "M.Enter(N)", "N.Enter(M)"}));
}

TEST_F(TriggerPairsTest, ObjectDestroyedInACallbackGetsNoneOfItsRemainingMessages) {
  Trigger("T", Vector3::zero());
  GameObject& m = Mover("M", Vector3(0, 0, 10));
  Ref<GameObject> self = m;
  m.GetComponent<TriggerRecorder>()->onEnter = [](TriggerRecorder& r, Collider&) { engine::Destroy(r.gameObject()); };
  Step();
  m.transform().SetPosition(Vector3::zero());
  // Made after M, so the pair of M and U comes after that of T and M. By then M has been marked
  // for destruction, and neither M nor U gets a message from it.
  Trigger("U", Vector3::zero());
  EXPECT_EQ(Step(), (Events{"T.Enter(M)", "M.Enter(T)"}));
  EXPECT_FALSE(self);
  // T receives no exit for the object that destroyed itself.
  EXPECT_EQ(Step(), Events{});
}

// Pairs are reported by the creation order of their earlier collider, then of their later one, and
// within a pair the earlier collider's object hears first. The triggers are created out of
// alphabetical order so that sorting by name cannot pass.
TEST_F(TriggerPairsTest, EventsOfAStepFollowTheCollidersCreationOrder) {
  Trigger("Tb", Vector3(0.3f, 0, 0));
  GameObject& m = Mover("M", Vector3(0, 0, 10));
  Trigger("Ta", Vector3(-0.3f, 0, 0));
  Trigger("Tc", Vector3(0, 0.3f, 0));
  Step();
  m.transform().SetPosition(Vector3::zero());
  EXPECT_EQ(Step(), (Events{"Tb.Enter(M)", "M.Enter(Tb)", "M.Enter(Ta)", "Ta.Enter(M)", "M.Enter(Tc)", "Tc.Enter(M)"}));
  // M now covers x -1.6 to -0.6. Ta begins at -0.8 and still overlaps, while Tb begins at -0.2 and
  // Tc at -0.5.
  m.transform().SetPosition(Vector3(-1.1f, 0, 0));  // still in Ta only
  // Exits and stays come mixed, in the same pair order as the enters; they are not grouped by
  // kind.
  EXPECT_EQ(Step(), (Events{"Tb.Exit(M)", "M.Exit(Tb)", "M.Stay(Ta)", "Ta.Stay(M)", "M.Exit(Tc)", "Tc.Exit(M)"}));
}

TEST_F(TriggerPairsTest, BodyIsFoundAgainAfterReparentingAndWhenBodiesComeAndGo) {
  Trigger("T", Vector3::zero());
  GameObject& parent = MakeObject("P", Vector3::zero());
  AddKinematicBody(parent);
  GameObject& loose = MakeObject("C", Vector3::zero());
  Collider& collider = AddShape(loose, Kind::Box, false);
  EXPECT_EQ(Step(), Events{});  // a static solid in a static trigger
  loose.transform().SetParent(&parent.transform());
  // Nothing moved: gaining a body through the new parent is what makes the pair qualify. Neither P
  // nor C has a recorder, so T's line stands alone.
  EXPECT_EQ(Step(), Events{"T.Enter(C)"});
  EXPECT_EQ(collider.attachedRigidbody(), parent.GetComponent<Rigidbody>());

  // Its own body is nearer than the parent's; losing it falls back to the parent's.
  Rigidbody& own = AddKinematicBody(loose);
  EXPECT_EQ(collider.attachedRigidbody(), &own);
  engine::DestroyImmediate(own);
  EXPECT_EQ(collider.attachedRigidbody(), parent.GetComponent<Rigidbody>());
  // The collider went from the parent's body to its own and back between two steps. The pair
  // qualified throughout, so it continues with a stay instead of an exit and a new enter.
  EXPECT_EQ(Step(), Events{"T.Stay(C)"});

  // Static again: the pair no longer qualifies, and the colliders are still there to be told.
  loose.transform().SetParent(nullptr);
  EXPECT_EQ(Step(), Events{"T.Exit(C)"});
  EXPECT_EQ(collider.attachedRigidbody(), nullptr);
}

TEST_F(TriggerPairsTest, DisabledBehavioursAreToldAndAThrowingOneDoesNotStopTheOthers) {
  engine::LogCapture capture;
  GameObject& t = Trigger("T", Vector3::zero());
  // The recorder has already written T.Enter(M) when this throws, so the list shows that the
  // message arrived as well as that M's followed.
  t.GetComponent<TriggerRecorder>()->onEnter = [](TriggerRecorder&, Collider&) { throw std::runtime_error("boom"); };
  GameObject& m = Mover("M", Vector3::zero());
  // Disabling a behaviour does not stop trigger messages to it; disabling the collider does.
  m.GetComponent<TriggerRecorder>()->SetEnabled(false);
  EXPECT_EQ(Step(), (Events{"T.Enter(M)", "M.Enter(T)"}));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "boom"));
}

TEST_F(TriggerPairsTest, DebugDrawListsCollidersAndPairs) {
  struct Sink : engine::PhysicsDebugSink {
    std::vector<std::string> colliders;
    std::vector<std::string> pairs;
    void OnCollider(const engine::PhysicsDebugCollider& c) override {
      // Packs the flags into one string, so a single list comparison checks order, trigger state,
      // body and pairing together.
      colliders.push_back(c.collider->name() + (c.isTrigger ? " trigger" : "") + (c.hasBody ? " body" : "") +
                          (c.inPair ? " paired" : ""));
    }
    void OnPair(const Collider& a, const Collider& b) override { pairs.push_back(a.name() + "-" + b.name()); }
  };
  Trigger("T", Vector3::zero());
  Trigger("Far", Vector3(0, 0, 50));
  Mover("M", Vector3::zero());
  // Pairs are found during a step, so drawing before the first one would have none to show.
  Step();
  Sink sink;
  engine::PhysicsWorld::Find()->DebugDraw(sink);
  // Colliders come in creation order, including Far, which touches nothing and so lacks "paired".
  EXPECT_EQ(sink.colliders, (std::vector<std::string>{"T trigger paired", "Far trigger", "M body paired"}));
  EXPECT_EQ(sink.pairs, std::vector<std::string>{"T-M"});
}

}  // namespace
