/*
 * Gives physics tests a compact way to populate a world and read back what the trigger system did.
 * Builders create an object, then add a shape and, where wanted, a kinematic body; a recorder on
 * an object turns its trigger callbacks into lines of text. Recorders given the same event list
 * append to it in delivery order, so a test can compare messages across several objects with a
 * single equality.
 */
#pragma once
// Small builders and a recording behaviour shared by the physics tests.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace kvtest {

using Events = std::vector<std::string>;

// Writes "<tag>.Enter(<other object>)" (and Stay, Exit) for every trigger message it receives.
class TriggerRecorder : public engine::Behaviour {
 public:
  // Keeps a pointer to the caller's list, not a copy, so the list must outlive every message the
  // recorder can receive.
  TriggerRecorder(Events& events, std::string tag) : _events(&events), _tag(std::move(tag)) {}

  std::function<void(TriggerRecorder&, engine::Collider&)> onEnter;
  std::function<void(TriggerRecorder&, engine::Collider&)> onStay;
  bool recordStay = true;

  void OnTriggerEnter(engine::Collider& other) override {
    // Written before the callback runs, so the message stands even if onEnter throws, or disables
    // or destroys this object.
    Write("Enter", other);
    if (onEnter) onEnter(*this, other);
  }
  void OnTriggerStay(engine::Collider& other) override {
    if (recordStay) Write("Stay", other);
    // Runs even when recordStay has kept the line out of the list.
    if (onStay) onStay(*this, other);
  }
  void OnTriggerExit(engine::Collider& other) override { Write("Exit", other); }

 private:
  void Write(const char* what, engine::Collider& other) {
    _events->push_back(_tag + "." + what + "(" + other.name() + ")");
  }
  Events* _events;
  std::string _tag;
};

enum class Kind { Box, Sphere, Capsule };

inline const char* KindName(Kind k) {
  switch (k) {
    case Kind::Box:
      return "box";
    case Kind::Sphere:
      return "sphere";
    case Kind::Capsule:
      return "capsule";
  }
  // Reached by none of the three enumerators; it gives every path a return value.
  return "?";
}

// Unit-wide shapes: a 1x1x1 box, a sphere of radius 0.5, a y-capsule of radius 0.5 and height 2.
inline engine::Collider& AddShape(engine::GameObject& go, Kind kind, bool trigger) {
  engine::Collider* c = nullptr;
  switch (kind) {
    case Kind::Box:
      c = &go.AddComponent<engine::BoxCollider>();
      break;
    case Kind::Sphere:
      c = &go.AddComponent<engine::SphereCollider>();
      break;
    case Kind::Capsule:
      c = &go.AddComponent<engine::CapsuleCollider>();
      break;
  }
  c->SetIsTrigger(trigger);
  return *c;
}

inline engine::GameObject& MakeObject(const std::string& name, engine::Vector3 position,
                                      engine::Transform* parent = nullptr) {
  engine::GameObject& go = engine::GameObject::Create(name, parent);
  go.transform().SetPosition(position);
  return go;
}

inline engine::Rigidbody& AddKinematicBody(engine::GameObject& go) {
  auto& rb = go.AddComponent<engine::Rigidbody>();
  rb.SetIsKinematic(true);
  return rb;
}

}  // namespace kvtest
