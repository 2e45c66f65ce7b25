/*
 * Checks how transforms combine along the parent chain, what reparenting keeps, and how objects
 * follow their parent in activity and scene. Hand-worked positions are compared within a
 * tolerance. The test of kept matrices compares exact results against a calculation made afresh
 * from the local values, after one change at a time to a small hierarchy. The fixture gives each
 * test its own Engine, so root counts and the active scene start from scratch.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

using namespace engine;

namespace {

// The tolerance absorbs the rounding that rotations bring in; a turn by 90 degrees rarely gives
// exact zeros.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Comparing bit patterns is stricter than comparing floats: it tells -0.0 from 0.0, and a NaN
// equals itself when its bits agree.
std::array<uint32_t, 3> Bits(const Vector3& v) {
  return {std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y), std::bit_cast<uint32_t>(v.z)};
}
std::array<uint32_t, 4> Bits(const Quaternion& q) {
  return {std::bit_cast<uint32_t>(q.x), std::bit_cast<uint32_t>(q.y), std::bit_cast<uint32_t>(q.z),
          std::bit_cast<uint32_t>(q.w)};
}

class TransformTest : public ::testing::Test {
 protected:
  Engine engine;
};

TEST_F(TransformTest, ChildFollowsParentPositionRotationAndScale) {
  GameObject& parent = GameObject::Create("P");
  GameObject& child = GameObject::Create("C", &parent.transform());
  // Set before the parent moves, so the results below must come from the parent's later values.
  child.transform().SetLocalPosition({0, 0, 2});
  parent.transform().SetPosition({1, 0, 0});
  parent.transform().SetEulerAngles({0, 90, 0});
  parent.transform().SetLocalScale({2, 2, 2});
  // Forward (z) turned 90 degrees about y points along +x; scaled by 2.
  ExpectNear(child.transform().position(), {5, 0, 0});
  ExpectNear(child.transform().forward(), {1, 0, 0});
  ExpectNear(child.transform().lossyScale(), {2, 2, 2});
  ExpectNear(child.transform().InverseTransformPoint({5, 0, 0}) , {0, 0, 0});
  // Undoes the parent step by step: (5, 0, 0) less the position is (4, 0, 0), turned back it is
  // (0, 0, 4), and divided by the scale of 2 it is (0, 0, 2).
  ExpectNear(parent.transform().InverseTransformPoint({5, 0, 0}), {0, 0, 2});
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalValues) {
  GameObject& parent = GameObject::Create("P");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetEulerAngles({0, 180, 0});
  GameObject& a = GameObject::Create("A");
  a.transform().SetPosition({11, 0, 0});
  a.transform().SetParent(&parent.transform(), true);
  ExpectNear(a.transform().position(), {11, 0, 0});
  // The world offset from the parent is +1 in x, and the parent's half turn about y flips it to
  // -1.
  ExpectNear(a.transform().localPosition(), {-1, 0, 0});

  GameObject& b = GameObject::Create("B");
  b.transform().SetPosition({1, 0, 0});
  b.transform().SetParent(&parent.transform(), false);
  ExpectNear(b.transform().localPosition(), {1, 0, 0});
  // Keeping local values moves the object in the world: the local 1 is flipped by the half turn,
  // so 10 - 1 = 9.
  ExpectNear(b.transform().position(), {9, 0, 0});

  b.transform().SetParent(nullptr, true);
  ExpectNear(b.transform().position(), {9, 0, 0});
  EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 2u);  // P and B; A is a child
}

TEST_F(TransformTest, ParentingUnderOwnDescendantIsRefused) {
  LogCapture capture;
  GameObject& a = GameObject::Create("A");
  GameObject& b = GameObject::Create("B", &a.transform());
  // Accepting this would close a loop of parents, and a walk up the chain would never end. The
  // refusal must leave both existing links as they were.
  a.transform().SetParent(&b.transform());
  EXPECT_EQ(a.transform().parent(), nullptr);
  EXPECT_EQ(b.transform().parent(), &a.transform());
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "descendant"));
}

TEST_F(TransformTest, FindByPathSiblingOrderAndChangeVersion) {
  GameObject& root = GameObject::Create("Canvas");
  GameObject& panel = GameObject::Create("Panel", &root.transform());
  GameObject& text = GameObject::Create("Text", &panel.transform());
  GameObject& other = GameObject::Create("Other", &root.transform());
  EXPECT_EQ(root.transform().Find("Panel/Text"), &text.transform());
  EXPECT_EQ(root.transform().Find("Panel/Missing"), nullptr);
  EXPECT_EQ(other.transform().GetSiblingIndex(), 1u);
  // Other was created after Panel and so had index 1; now it must come first.
  other.transform().SetAsFirstSibling();
  EXPECT_EQ(&root.transform().GetChild(0), &other.transform());

  const uint64_t before = text.transform().changeVersion();
  root.transform().SetLocalPosition({0, 1, 0});
  EXPECT_GT(text.transform().changeVersion(), before) << "an ancestor's move changes the descendant";
  EXPECT_TRUE(text.transform().hasChanged);
}

// World matrices and their inverses are kept between reads: each change above a node, and a move
// to another parent, must make the kept ones stale. Every case reads them first, so a matrix that
// failed to go stale would show as the old one.
TEST_F(TransformTest, KeptWorldMatricesAndInversesFollowEveryChangeAbove) {
  GameObject& root = GameObject::Create("Root");
  GameObject& mid = GameObject::Create("Mid", &root.transform());
  GameObject& leaf = GameObject::Create("Leaf", &mid.transform());
  GameObject& other = GameObject::Create("Other");
  Transform& r = root.transform();
  Transform& m = mid.transform();
  Transform& l = leaf.transform();
  Transform& o = other.transform();
  m.SetLocalPosition({0, 1, 0});
  l.SetLocalPosition({0, 0, 2});
  o.SetPosition({-3, 0, 0});

  // The world matrix from scratch, multiplied in the same order as the transform does.
  const auto fromScratch = [](const Transform& t) {
    std::vector<const Transform*> chain;
    // Inserting at the front puts the root first, so the products below run from the root down to
    // the node.
    for (const Transform* p = &t; p != nullptr; p = p->parent()) chain.insert(chain.begin(), p);
    Matrix4x4 world = Matrix4x4::TRS(chain[0]->localPosition(), chain[0]->localRotation(), chain[0]->localScale());
    for (size_t i = 1; i < chain.size(); ++i) {
      world = world * Matrix4x4::TRS(chain[i]->localPosition(), chain[i]->localRotation(), chain[i]->localScale());
    }
    return world;
  };
  const auto rotationFromScratch = [](const Transform& t) {
    std::vector<const Transform*> chain;
    for (const Transform* p = &t; p != nullptr; p = p->parent()) chain.insert(chain.begin(), p);
    Quaternion world = chain[0]->localRotation();
    // Normalised after each step and not once at the end, because the result is compared bit for
    // bit and another rounding order would show.
    for (size_t i = 1; i < chain.size(); ++i) world = (world * chain[i]->localRotation()).normalized();
    return world;
  };
  struct Case {
    const char* name;
    std::function<void()> change;
  };
  // The cases build on each other: each starts from the hierarchy the one before left. The new
  // parent's move only matters while leaf is under it, so the order must stay.
  const std::vector<Case> cases = {
      {"root moves", [&] { r.SetPosition({5, 0, 1}); }},
      {"mid turns", [&] { m.SetLocalEulerAngles({0, 90, 0}); }},
      {"root scales", [&] { r.SetLocalScale({2, 1, 3}); }},
      {"root turns and moves", [&] { r.SetPositionAndRotation({1, 2, 3}, Quaternion::Euler({30, 0, 10})); }},
      {"leaf moves under another parent, keeping its local values", [&] { l.SetParent(&o, false); }},
      {"the new parent moves", [&] { o.Translate({0, 4, 0}, Space::World); }},
      {"leaf moves back, keeping its world values", [&] { l.SetParent(&m, true); }},
      {"leaf moves by world position", [&] { l.SetPosition({7, 7, 7}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    (void)l.localToWorldMatrix();
    (void)l.worldToLocalMatrix();
    (void)m.worldToLocalMatrix();
    // Position and rotation are read first after the change, while the kept matrices are still
    // stale. Reading a matrix earlier would leave that path untested.
    c.change();
    // A stale node asked only where it is, or how it is turned, gives the bits of its full
    // world transform.
    EXPECT_EQ(Bits(l.position()), Bits(fromScratch(l).GetPosition()));
    EXPECT_EQ(Bits(l.rotation()), Bits(rotationFromScratch(l)));
    EXPECT_EQ(l.localToWorldMatrix(), fromScratch(l));
    EXPECT_EQ(l.worldToLocalMatrix(), fromScratch(l).inverse());
    // Some cases do not touch anything above mid; its kept inverse must then still be right.
    EXPECT_EQ(m.worldToLocalMatrix(), fromScratch(m).inverse());
    // The matrix has been read by now, so position is asked again and must give the same bits as
    // before.
    EXPECT_EQ(Bits(l.position()), Bits(l.localToWorldMatrix().GetPosition()));
    // Going through a matrix and its inverse rounds, so this check needs the tolerance.
    ExpectNear(l.InverseTransformPoint(l.TransformPoint({1, 2, 3})), {1, 2, 3});
  }
  // The last case set this world position, which shows that the comparisons did not just agree on
  // a wrong place.
  ExpectNear(l.position(), {7, 7, 7});
}

TEST_F(TransformTest, ParentingIntoAnInactiveHierarchyDeactivates) {
  GameObject& hidden = GameObject::Create("Hidden");
  hidden.SetActive(false);
  GameObject& a = GameObject::Create("A");
  a.transform().SetParent(&hidden.transform());
  // Parenting leaves the object's own flag alone; only the state derived from its ancestors
  // changes, so leaving the parent brings it back.
  EXPECT_TRUE(a.activeSelf());
  EXPECT_FALSE(a.activeInHierarchy());
  a.transform().SetParent(nullptr);
  EXPECT_TRUE(a.activeInHierarchy());
}

TEST_F(TransformTest, SurvivingObjectsMoveToThePersistentScene) {
  GameObject& keep = GameObject::Create("Keep");
  GameObject& child = GameObject::Create("Child", &keep.transform());
  Ref<GameObject> childRef = child;
  SceneManager::DontDestroyOnLoad(child);  // the whole root goes
  EXPECT_EQ(keep.scene().name(), "DontDestroyOnLoad");
  EXPECT_EQ(&child.scene(), &keep.scene());
  // Both objects left the active scene although only the child was passed: the move applies to its
  // root, and the child follows.
  EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0u);
  EXPECT_TRUE(childRef);
}

}  // namespace
