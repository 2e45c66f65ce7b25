/*
 * Checks ray, sphere and line casts, overlap queries and layer masks against worlds small enough
 * to work out by hand. The physics tests start an Engine, add colliders and then ask through the
 * static Physics calls. A moved object is seen by queries after SyncTransforms or a Tick, while a
 * changed layer or a disabled collider shows at once, so the order of edit, sync and query is part
 * of what is tested.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "PhysicsTestKit.h"
#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"

using engine::BoxCollider;
using engine::CapsuleCollider;
using engine::Collider;
using engine::Engine;
using engine::GameObject;
using engine::LayerMask;
using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::SphereCollider;
using engine::Vector3;
using kvtest::MakeObject;

namespace {

// Compares each component within 1e-4, since casts go through square roots and rotations; the
// label tells a wrong normal from a wrong point in the output.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// For a sphere cast the distance is how far the sphere's centre travels, while the point lies on
// the target's surface. A 0.5 sphere meeting a face at z 9 from the origin therefore has distance
// 8.5 but point z 9.
struct Expected {
  float distance;
  Vector3 normal;
  Vector3 point;
};

TEST(PhysicsCasts, DistancesNormalsAndPointsAgainstShapes) {
  struct Target {
    enum { Box, Sphere, Capsule } kind;
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
    Vector3 size;      // box size, or (radius, height, direction)
    Vector3 center;
  };
  struct Case {
    const char* name;
    Target target;
    Vector3 origin;
    Vector3 direction;
    float radius;  // 0: a ray
    float maxDistance;
    std::optional<Expected> expected;
  };
  const Vector3 one = Vector3::one();
  const Target box{Target::Box, {0, 0, 10}, {}, one, {2, 2, 2}, {}};
  const Target yCapsule{Target::Capsule, {0, 0, 10}, {}, one, {0.5f, 3, 1}, {}};
  // Turned 45 degrees, the 2-wide box has its corner sqrt(2) from its centre and faces along |x| +
  // |z| = sqrt(2). At x = 0.5 the face is 0.914 before the centre, so z is about 9.086.
  const float faceZ = 10.0f - (std::sqrt(2.0f) - 0.5f);
  // The sphere's centre passes 0.3 from the corner (1, 1, 9) in both x and y. Contact comes when
  // 0.09 + 0.09 + dz² = 0.25, so dz = sqrt(0.07) and the centre is at z 8.735.
  const float cornerZ = 9.0f - std::sqrt(0.07f);
  // Expected values follow from the half sizes. A z scale of 4 gives the unit box a half depth of
  // 2, so it is hit at 8; a centre offset of 1 puts the face at 10 + 1 - 0.5 = 10.5. An x scale of
  // 2 widens the y-capsule's radius to 1 in every sideways direction, so a ray along z hits at 9.
  // At 0.6 off axis a unit sphere is met sqrt(1 - 0.36) = 0.8 before its centre. Casts that begin
  // inside or touching a collider do not report it.
  const std::vector<Case> cases = {
      {"ray on a box face", box, {0, 0, 0}, {0, 0, 1}, 0, 100, Expected{9, {0, 0, -1}, {0, 0, 9}}},
      {"ray with an unnormalised direction", box, {0, 0, 0}, {0, 0, 5}, 0, 100, Expected{9, {0, 0, -1}, {0, 0, 9}}},
      {"sphere on a box face", box, {0, 0, 0}, {0, 0, 1}, 0.5f, 100, Expected{8.5f, {0, 0, -1}, {0, 0, 9}}},
      {"sphere grazing a box edge", box, {1.3f, 0, 0}, {0, 0, 1}, 0.5f, 100,
       Expected{8.6f, {0.6f, 0, -0.8f}, {1, 0, 9}}},
      {"sphere grazing a box corner", box, {1.3f, 1.3f, 0}, {0, 0, 1}, 0.5f, 100,
       Expected{cornerZ, Vector3(0.3f, 0.3f, cornerZ - 9.0f) / 0.5f, {1, 1, 9}}},
      {"sphere passing beside a box", box, {1.6f, 0, 0}, {0, 0, 1}, 0.5f, 100, std::nullopt},
      {"ray on a turned box", {Target::Box, {0, 0, 10}, {0, 45, 0}, one, {2, 2, 2}, {}}, {0.5f, 0, 0}, {0, 0, 1}, 0,
       100, Expected{faceZ, {0.70711f, 0, -0.70711f}, {0.5f, 0, faceZ}}},
      {"ray on a scaled box", {Target::Box, {0, 0, 10}, {}, {1, 1, 4}, {1, 1, 1}, {}}, {0, 0, 0}, {0, 0, 1}, 0, 100,
       Expected{8, {0, 0, -1}, {0, 0, 8}}},
      {"ray on an offset box", {Target::Box, {0, 0, 10}, {}, one, {1, 1, 1}, {0, 0, 1}}, {0, 0, 0}, {0, 0, 1}, 0, 100,
       Expected{10.5f, {0, 0, -1}, {0, 0, 10.5f}}},
      {"ray on a sphere off its axis", {Target::Sphere, {0, 0, 10}, {}, one, {1, 0, 0}, {}}, {0.6f, 0, 0}, {0, 0, 1},
       0, 100, Expected{9.2f, {0.6f, 0, -0.8f}, {0.6f, 0, 9.2f}}},
      {"sphere on a sphere", {Target::Sphere, {0, 0, 10}, {}, one, {1, 0, 0}, {}}, {0, 0, 0}, {0, 0, 1}, 0.5f, 100,
       Expected{8.5f, {0, 0, -1}, {0, 0, 9}}},
      {"ray down onto a capsule's end", yCapsule, {0, 5, 10}, {0, -1, 0}, 0, 100,
       Expected{3.5f, {0, 1, 0}, {0, 1.5f, 10}}},
      {"ray onto a capsule's side", yCapsule, {0, 0, 0}, {0, 0, 1}, 0, 100, Expected{9.5f, {0, 0, -1}, {0, 0, 9.5f}}},
      {"sphere onto a lying capsule's end", {Target::Capsule, {0, 0, 10}, {}, one, {0.5f, 3, 2}, {}}, {0, 0, 0},
       {0, 0, 1}, 0.25f, 100, Expected{8.25f, {0, 0, -1}, {0, 0, 8.5f}}},
      {"ray onto a widened capsule", {Target::Capsule, {0, 0, 10}, {}, {2, 1, 1}, {0.5f, 3, 1}, {}}, {0, 0, 0},
       {0, 0, 1}, 0, 100, Expected{9, {0, 0, -1}, {0, 0, 9}}},
      {"out of range", box, {0, 0, 0}, {0, 0, 1}, 0, 8.9f, std::nullopt},
      {"pointing away", box, {0, 0, 0}, {0, 0, -1}, 0, 100, std::nullopt},
      {"ray starting inside", box, {0, 0, 10}, {0, 0, 1}, 0, 100, std::nullopt},
      {"sphere starting in contact", box, {0, 0, 8.8f}, {0, 0, 1}, 0.5f, 100, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    GameObject& go = MakeObject("Target", c.target.position);
    go.transform().SetEulerAngles(c.target.euler);
    go.transform().SetLocalScale(c.target.scale);
    Collider* collider = nullptr;
    switch (c.target.kind) {
      case Target::Box: {
        auto& b = go.AddComponent<BoxCollider>();
        b.SetSize(c.target.size);
        collider = &b;
        break;
      }
      case Target::Sphere: {
        auto& s = go.AddComponent<SphereCollider>();
        s.SetRadius(c.target.size.x);
        collider = &s;
        break;
      }
      case Target::Capsule: {
        auto& k = go.AddComponent<CapsuleCollider>();
        k.SetRadius(c.target.size.x);
        k.SetHeight(c.target.size.y);
        // The capsule's axis travels in the z slot of a float vector: 1 is y and 2 is z, both
        // exact as floats, so the cast loses nothing.
        k.SetDirection(static_cast<int>(c.target.size.z));
        collider = &k;
        break;
      }
    }
    collider->SetCenter(c.target.center);
    Physics::SyncTransforms();  // picks up the shape set after enabling
    const auto hit = c.radius > 0 ? Physics::SphereCast(c.origin, c.radius, c.direction, c.maxDistance)
                                  : Physics::Raycast(c.origin, c.direction, c.maxDistance);
    // Asserted, not merely expected: past this line a hit implies an expected value, so the
    // dereferences below hold. A mismatch ends the whole test, including the cases after it.
    ASSERT_EQ(hit.has_value(), c.expected.has_value());
    if (!hit) continue;
    EXPECT_EQ(hit->collider, collider);
    EXPECT_NEAR(hit->distance, c.expected->distance, 1e-4f);
    ExpectNear(hit->normal, c.expected->normal, "normal");
    ExpectNear(hit->point, c.expected->point, "point");
  }
}

// The boxes are created out of distance order, with one behind the origin, so neither the first
// inserted nor the last can pass for the nearest. The box at 120 has its near face at 119.5.
TEST(PhysicsCasts, NearestHitAlongALongRayAcrossManyCells) {
  Engine engine;
  for (float x : {200.0f, 120.0f, 500.0f, -50.0f}) MakeObject("Box", Vector3(x, 0, 0)).AddComponent<BoxCollider>();
  const auto hit = Physics::Raycast(Vector3::zero(), Vector3::right());
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 119.5f, 1e-4f);
  EXPECT_NEAR(hit->transform()->position().x, 120.0f, 1e-4f);
  EXPECT_FALSE(Physics::Raycast(Vector3(0, 2, 0), Vector3::right()));
  // The segment lies in the gap between the boxes at 120 and 200, whose facing sides are at 120.5
  // and 199.5. An unbounded ray the same way would hit the second.
  const auto line = Physics::Linecast(Vector3(130, 0, 0), Vector3(180, 0, 0));
  EXPECT_FALSE(line);
  const auto back = Physics::Linecast(Vector3(130, 0, 0), Vector3(0, 0, 0));
  ASSERT_TRUE(back);
  EXPECT_NEAR(back->distance, 9.5f, 1e-4f);
}

// The hole's top is at y -0.5 and the road's at -2.5, so a cast from above meets the hole first
// whenever mask and trigger rule admit it. Seeing "Road" shows that the hole was filtered out and
// the search went on beneath it.
TEST(PhysicsCasts, LayerMasksAndTriggerRules) {
  Engine engine;
  // The name has to be registered before NameToLayer and GetMask look it up; an unknown name gives
  // -1 from the first and no bit from the second.
  LayerMask::SetLayerName(8, "Hole");
  GameObject& hole = MakeObject("Hole", Vector3(0, -1, 0));
  hole.SetLayer(LayerMask::NameToLayer("Hole"));
  auto& holeBox = hole.AddComponent<BoxCollider>();
  holeBox.SetSize(Vector3(4, 1, 4));
  holeBox.SetIsTrigger(true);
  GameObject& road = MakeObject("Road", Vector3(0, -3, 0));
  road.AddComponent<BoxCollider>().SetSize(Vector3(4, 1, 4));
  Physics::SyncTransforms();

  struct Case {
    const char* name;
    LayerMask mask;
    QueryTriggerInteraction triggers;
    bool globalHitsTriggers;
    const char* expected;  // nullptr: no hit
  };
  const std::vector<Case> cases = {
      {"hole layer", LayerMask::GetMask("Hole"), QueryTriggerInteraction::UseGlobal, true, "Hole"},
      {"default layer sees the road beneath", LayerMask::GetMask("Default"), QueryTriggerInteraction::UseGlobal, true,
       "Road"},
      {"both layers: the nearer", LayerMask::GetMask("Default", "Hole"), QueryTriggerInteraction::UseGlobal, true,
       "Hole"},
      {"triggers ignored by the query", LayerMask::Everything(), QueryTriggerInteraction::Ignore, true, "Road"},
      {"triggers ignored globally", LayerMask::Everything(), QueryTriggerInteraction::UseGlobal, false, "Road"},
      {"triggers asked for despite the global rule", LayerMask::GetMask("Hole"), QueryTriggerInteraction::Collide,
       false, "Hole"},
      {"unknown layer name", LayerMask::GetMask("Nowhere"), QueryTriggerInteraction::UseGlobal, true, nullptr},
      {"nothing", LayerMask::Nothing(), QueryTriggerInteraction::UseGlobal, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set for every case, because the flag would otherwise carry over from the case before.
    Physics::SetQueriesHitTriggers(c.globalHitsTriggers);
    // A carried tray looking for a hole below it.
    const auto hit = Physics::SphereCast(Vector3(0, 1, 0), 0.1f, Vector3::down(), 100.0f, c.mask, c.triggers);
    ASSERT_EQ(hit.has_value(), c.expected != nullptr);
    if (hit) {
      EXPECT_EQ(hit->collider->name(), c.expected);
    }
  }
}

// Queries test the layer kept beside each collider in the broadphase: a layer change must reach
// it whether the collider sits with the settled track or with what moves.
TEST(PhysicsCasts, LayerChangesAfterInsertionAreSeenByQueries) {
  Engine engine;
  GameObject& still = MakeObject("Still", Vector3(0, 0, 0));
  still.AddComponent<BoxCollider>().SetIsTrigger(true);
  GameObject& carried = MakeObject("Carried", Vector3(10, 0, 0));
  carried.AddComponent<BoxCollider>().SetIsTrigger(true);
  kvtest::AddKinematicBody(carried);
  for (int i = 0; i < 60; ++i) engine.Tick(0.02f);  // long enough for the still one to settle

  const LayerMask hole = LayerMask::FromBits(1u << 8);
  const LayerMask road = LayerMask::FromBits(1u << 0);
  for (GameObject* go : {&still, &carried}) {
    SCOPED_TRACE(go->name());
    const Vector3 above = go->transform().position() + Vector3(0, 3, 0);
    // Compares the object found as well as the presence of a hit, so the other collider cannot
    // satisfy the check.
    auto castFinds = [&](LayerMask mask) {
      const auto hit = Physics::SphereCast(above, 0.1f, Vector3::down(), 10.0f, mask);
      return hit.has_value() && &hit->collider->gameObject() == go;
    };
    auto overlapFinds = [&](LayerMask mask) {
      return Physics::OverlapSphere(go->transform().position(), 0.2f, mask).size() == 1;
    };
    EXPECT_TRUE(castFinds(road));
    // No Tick or sync stands between this and the casts below: the new layer must reach the
    // broadphase at once.
    go->SetLayer(8);
    EXPECT_TRUE(castFinds(hole));
    EXPECT_FALSE(castFinds(road));
    EXPECT_TRUE(overlapFinds(hole));
    EXPECT_FALSE(overlapFinds(road));
    // A step must not bring back the layer the collider was inserted with.
    engine.Tick(0.02f);
    EXPECT_TRUE(castFinds(hole));
    // A layer outside 0..31 is in no mask.
    go->SetLayer(40);
    EXPECT_FALSE(castFinds(LayerMask::Everything()));
    EXPECT_FALSE(overlapFinds(LayerMask::Everything()));
    // Coming back from an unmaskable layer has to make the collider findable again.
    go->SetLayer(0);
    EXPECT_TRUE(castFinds(road));
    EXPECT_FALSE(castFinds(hole));
    EXPECT_TRUE(overlapFinds(road));
  }
}

// Lists are compared in order, and the expected names follow creation order. Box queries take half
// extents and a rotation: the thin box spans x 1.1 to 1.3 unturned, short of B's side at 1.5, but
// its turned tip reaches about (1.62, -0.48) in x and z, just inside B.
TEST(PhysicsOverlaps, SphereAndBoxListCollidersTouchingThem) {
  Engine engine;
  GameObject& a = MakeObject("A", Vector3(0, 0, 0));
  a.AddComponent<SphereCollider>();
  GameObject& b = MakeObject("B", Vector3(2, 0, 0));
  b.AddComponent<BoxCollider>().SetIsTrigger(true);
  GameObject& c = MakeObject("C", Vector3(0, 0, 3));
  c.AddComponent<CapsuleCollider>();
  c.SetLayer(5);
  Physics::SyncTransforms();
  auto names = [](const std::vector<Collider*>& list) {
    std::vector<std::string> out;
    for (Collider* col : list) out.push_back(col->name());
    return out;
  };
  using Names = std::vector<std::string>;
  // A's surface and B's face are both 0.5 from the query centre, so a radius of 0.55 touches both
  // and 0.45, on the next line, touches neither.
  EXPECT_EQ(names(Physics::OverlapSphere(Vector3(1, 0, 0), 0.55f)), (Names{"A", "B"}));
  EXPECT_EQ(names(Physics::OverlapSphere(Vector3(1, 0, 0), 0.45f)), Names{});
  EXPECT_EQ(names(Physics::OverlapSphere(Vector3::zero(), 10.0f, LayerMask::FromBits(1u << 5))), Names{"C"});
  EXPECT_EQ(names(Physics::OverlapSphere(Vector3::zero(), 10.0f, LayerMask::Everything(),
                                         QueryTriggerInteraction::Ignore)),
            (Names{"A", "C"}));
  // A thin box turned 45 degrees reaches B's corner but not A.
  EXPECT_EQ(names(Physics::OverlapBox(Vector3(1.2f, 0, -0.9f), Vector3(0.1f, 0.5f, 0.6f),
                                      engine::Quaternion::Euler(0, 45, 0))),
            Names{"B"});
  std::vector<Collider*> reused;
  // The box covers z 0.45 to 2.55, just past A's edge at 0.5 and C's at 2.5. The return value is
  // the number of colliders put in the list.
  EXPECT_EQ(Physics::OverlapBoxNonAlloc(Vector3(0, 0, 1.5f), Vector3(0.5f, 0.5f, 1.05f), reused), 2u);
  EXPECT_EQ(names(reused), (Names{"A", "C"}));
}

TEST(PhysicsQueries, MovedCollidersAreSeenAfterTheNextStepOrASync) {
  Engine engine;
  GameObject& go = MakeObject("Box", Vector3(0, 0, 10));
  go.AddComponent<BoxCollider>();
  go.transform().SetPosition(Vector3(0, 0, 20));
  auto distance = [] { return Physics::Raycast(Vector3::zero(), Vector3::forward())->distance; };
  // The collider entered the world at z 10 when it was added, and the move to 20 has not been
  // synced, so the ray still finds the old face at 9.5.
  EXPECT_NEAR(distance(), 9.5f, 1e-4f);
  Physics::SyncTransforms();
  EXPECT_NEAR(distance(), 19.5f, 1e-4f);
  go.transform().SetPosition(Vector3(0, 0, 30));
  engine.Tick(0.02f);
  EXPECT_NEAR(distance(), 29.5f, 1e-4f);
  // Unlike a move, disabling takes the collider out of queries without a sync.
  go.GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward()));
}

TEST(LayerMasks, NamesAndMasks) {
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
  EXPECT_EQ(LayerMask::NameToLayer(""), -1);
  LayerMask::SetLayerName(12, "Enemy");
  LayerMask::SetLayerName(13, "Gate");
  EXPECT_EQ(LayerMask::LayerToName(12), "Enemy");
  // Reading the name of a layer out of range gives an empty string, whereas naming one, as in the
  // last check, throws.
  EXPECT_EQ(LayerMask::LayerToName(40), "");
  EXPECT_EQ(LayerMask::GetMask("Enemy", "Gate", "NoSuchLayer").value, (1u << 12) | (1u << 13));
  EXPECT_TRUE(LayerMask::GetMask("Default").Contains(0));
  // Even with every bit set, layer 32 is not contained. The range has to be tested before
  // shifting, since shifting a 32-bit value by 32 is undefined.
  EXPECT_FALSE(LayerMask(-1).Contains(32));
  EXPECT_THROW(LayerMask::SetLayerName(32, "Beyond"), engine::ArgumentOutOfRangeException);
}

}  // namespace
