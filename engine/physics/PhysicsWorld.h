#pragma once
// The physics world of one engine: an engine service that runs the physics step inside each
// fixed step (dynamic bodies, collider tracking, trigger pairs and their callbacks). Colliders
// and bodies join it by themselves when enabled; game code uses Physics, Collider and Rigidbody
// and rarely needs this class except for settings and the debug overlay.
//
// Trigger pairs: a pair forms between two overlapping colliders of different bodies when at
// least one is a trigger and at least one belongs to a Rigidbody (kinematic counts), and their
// layers are not set to ignore each other. OnTriggerEnter (first step of overlap), OnTriggerStay
// (every later step) and OnTriggerExit (first step without overlap) go to every behaviour on each
// collider's object and, when different, on its body's object (behaviours that are disabled get
// them too; behaviours being destroyed do not), with the other collider as argument. Events of a
// step are delivered in the order of the pairs' colliders' creation, the older collider's side
// first. A collider that is disabled, deactivated or destroyed leaves its pairs without
// OnTriggerExit, on both sides, and any of its events not yet delivered in that step are dropped;
// enabled again it gets a fresh OnTriggerEnter at the next step if it still overlaps. Switching a
// trigger volume off and on is how game code asks again "who is inside me?", and an exit in the
// middle of that would report a departure that did not happen.
#include <cstdint>
#include <memory>

#include "engine/core/EngineService.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;

namespace detail {
class PhysicsScene;
}

struct PhysicsSettings {
  Vector3 gravity{0.0f, -9.81f, 0.0f};
  bool groundEnabled = true;     // the infinite plane dynamic bodies bounce on
  float groundHeight = 0.0f;     // world y of that plane
  float groundBounciness = 0.3f; // share of the falling speed kept after a bounce (0..1)
  float groundFriction = 0.6f;   // sliding speed lost per unit of bounce impulse
  float sleepSpeed = 0.05f;      // a dynamic body resting on the ground below this speed sleeps
  float cellSize = 3.0f;         // broadphase grid cell edge in world units (x and z)
  bool queriesHitTriggers = true;
};

// One collider for the debug overlay, in world space. Transient.
struct PhysicsDebugCollider {
  const Collider* collider = nullptr;
  uint8_t shape = 0;            // ColliderShape
  Vector3 center;
  Quaternion rotation;
  Vector3 halfExtents;          // box
  float radius = 0.0f;          // sphere, capsule
  float halfSegment = 0.0f;     // capsule: half length of the straight part, along rotation * axis
  Vector3 axis;                 // capsule: unit direction of the straight part
  Bounds bounds;
  bool isTrigger = false;
  bool hasBody = false;
  bool inPair = false;
};

// Receives what the debug overlay draws.
class PhysicsDebugSink {
 public:
  virtual ~PhysicsDebugSink() = default;
  virtual void OnCollider(const PhysicsDebugCollider& collider) = 0;
  virtual void OnPair(const Collider& a, const Collider& b) = 0;
};

class PhysicsWorld final : public EngineService {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // The world of the running engine, created on first use; nullptr without an engine.
  // Transient: do not keep.
  static PhysicsWorld* Current();
  // The world of the running engine if one was created, else nullptr.
  static PhysicsWorld* Find() { return s_current; }

  const PhysicsSettings& settings() const;
  // Changing cellSize rebuilds the broadphase.
  void SetSettings(const PhysicsSettings& settings);

  void OnPhysicsStep() override;
  // Runs one step of `deltaSeconds` outside the engine's frame (benchmarks, tools).
  void Step(float deltaSeconds);

  // Lists every collider in the world and every current trigger pair.
  void DebugDraw(PhysicsDebugSink& sink) const;

  size_t colliderCount() const;
  size_t pairCount() const;

  detail::PhysicsScene& scene() { return *_scene; }

 private:
  // One engine runs at a time and owns at most one world; queries reach it without a lookup.
  static inline PhysicsWorld* s_current = nullptr;
  std::unique_ptr<detail::PhysicsScene> _scene;
};

}  // namespace engine
