#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace engine;

namespace {

// A base class with two final classes under it, an interface that sits beside Behaviour (so its
// part of the object is not at the start), and classes that are none of these.
class Shape : public Component {};
class Box final : public Shape {};
class Ball final : public Shape {};
class IHittable {
 public:
  virtual ~IHittable() = default;
  virtual int Hits() const = 0;
};
class Target final : public Behaviour, public IHittable {
 public:
  int Hits() const override { return hits; }
  int hits = 7;
};
class Plain final : public Behaviour {};
class Unused final : public Component {};

class GameObjectTest : public ::testing::Test {
 protected:
  Engine engine;
};

// Lookups remember their answer per pair of classes: the first pass fills the memory, the later
// ones read it, and every pass must find what dynamic_cast finds.
TEST_F(GameObjectTest, LookupsByClassBaseClassAndInterfaceFindWhatDynamicCastFinds) {
  GameObject& object = GameObject::Create("Mixed");
  Plain& plain = object.AddComponent<Plain>();
  Box& box = object.AddComponent<Box>();
  Target& target = object.AddComponent<Target>();
  Ball& ball = object.AddComponent<Ball>();
  GameObject& other = GameObject::Create("OnlyABall");
  Ball& otherBall = other.AddComponent<Ball>();

  for (int pass = 0; pass < 3; ++pass) {
    SCOPED_TRACE(pass);
    EXPECT_EQ(object.GetComponent<Shape>(), &box);  // the first Shape in the order of adding
    EXPECT_EQ(object.GetComponent<Ball>(), &ball);
    EXPECT_EQ(object.GetComponent<Behaviour>(), &plain);
    EXPECT_EQ(object.GetComponent<Transform>(), &object.transform());
    EXPECT_EQ(object.GetComponent<Component>(), &object.transform());
    EXPECT_EQ(object.GetComponent<Unused>(), nullptr);
    IHittable* hittable = object.GetComponent<IHittable>();
    ASSERT_EQ(hittable, static_cast<IHittable*>(&target));
    EXPECT_EQ(hittable->Hits(), 7);
    EXPECT_EQ(object.GetComponents<Shape>(), (std::vector<Shape*>{&box, &ball}));
    EXPECT_EQ(object.GetComponents<Behaviour>(), (std::vector<Behaviour*>{&plain, &target}));
    const GameObject& constant = object;
    EXPECT_EQ(constant.GetComponent<const Shape>(), &box);
    // Another object of a class already asked about gets that class's answers.
    EXPECT_EQ(other.GetComponent<Box>(), nullptr);
    EXPECT_EQ(other.GetComponent<Shape>(), &otherBall);
    EXPECT_EQ(other.GetComponent<IHittable>(), nullptr);
    // The same answers for code that walks the components itself.
    const Component* first = object.components()[1].get();
    EXPECT_EQ(ComponentCast<Plain>(first), &plain);
    EXPECT_EQ(ComponentCast<Shape>(first), nullptr);
    EXPECT_EQ(ComponentCast<IHittable>(object.components()[3].get()), hittable);
    EXPECT_EQ(ComponentCast<Shape>(static_cast<Component*>(nullptr)), nullptr);
  }
}

TEST_F(GameObjectTest, LookupsFollowAddedDestroyedAndInactiveComponents) {
  GameObject& parent = GameObject::Create("Parent");
  GameObject& child = GameObject::Create("Child", &parent.transform());
  Box& box = parent.AddComponent<Box>();
  Ball& ball = parent.AddComponent<Ball>();
  Box& childBox = child.AddComponent<Box>();
  EXPECT_EQ(parent.GetComponent<Shape>(), &box);

  // A component marked for destruction is still found until the end of the frame.
  Destroy(box);
  EXPECT_EQ(parent.GetComponent<Shape>(), &box);
  engine.Tick(0.02f);
  EXPECT_EQ(parent.GetComponent<Shape>(), &ball);
  EXPECT_EQ(parent.GetComponent<Box>(), nullptr);
  Box& again = parent.AddComponent<Box>();
  EXPECT_EQ(parent.GetComponents<Shape>(), (std::vector<Shape*>{&ball, &again}));

  // An inactive object still answers for itself; searches below skip it unless asked not to.
  child.SetActive(false);
  EXPECT_EQ(child.GetComponent<Box>(), &childBox);
  EXPECT_EQ(parent.GetComponentsInChildren<Box>(), (std::vector<Box*>{&again}));
  EXPECT_EQ(parent.GetComponentsInChildren<Box>(true), (std::vector<Box*>{&again, &childBox}));
  EXPECT_EQ(childBox.GetComponentInParent<Ball>(), &ball);
}

}  // namespace
