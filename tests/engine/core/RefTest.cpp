/*
 * Checks that a Ref stops resolving once its object is destroyed, even when a new object takes the
 * freed handle slot, and that refs convert to base types, cast down by the real type and hash by
 * the object they name.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

using namespace engine;

namespace {

struct Base : Behaviour {};
struct Derived : Base {};

TEST(Ref, EmptyAfterDestructionEvenWhenTheSlotIsReused) {
  Engine engine;
  Ref<GameObject> empty;
  EXPECT_FALSE(empty);
  EXPECT_TRUE(empty == nullptr);

  GameObject& a = GameObject::Create("A");
  Ref<GameObject> ra = a;
  // Read before the destruction, because a dangles afterwards.
  const int id = a.GetInstanceID();
  DestroyImmediate(a);
  EXPECT_FALSE(ra);
  // The freed handle slot is reused by the next object; the old Ref must not see it.
  GameObject& b = GameObject::Create("B");
  Ref<GameObject> rb = b;
  EXPECT_FALSE(ra);
  EXPECT_TRUE(rb);
  EXPECT_NE(b.GetInstanceID(), id);
  EXPECT_FALSE(ra.SameAs(rb));
}

TEST(Ref, ConvertsUpAndCastsDown) {
  Engine engine;
  GameObject& go = GameObject::Create("A");
  Derived& d = go.AddComponent<Derived>();
  Ref<Derived> rd = d;
  Ref<Base> rb = rd;
  Ref<Object> ro = rb;
  EXPECT_EQ(rb.get(), &d);
  EXPECT_EQ(ro.As<Derived>().get(), &d);
  // The target is a Derived, so this cast gives an empty Ref.
  EXPECT_FALSE(ro.As<GameObject>());
  EXPECT_TRUE(rb == rd);

  std::unordered_set<Ref<Base>> set{rb, rd};
  EXPECT_EQ(set.size(), 1u);
}

}  // namespace
