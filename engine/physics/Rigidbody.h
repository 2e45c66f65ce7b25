#pragma once
// A physics body. Kinematic bodies are moved by the game through their transform and only carry
// their colliders into trigger pairs; dynamic bodies are integrated every physics step (gravity,
// forces, drag) and bounce on the world's ground plane. Dynamic bodies do not collide with other
// colliders: nothing in the game stacks or pushes bodies. Colliders on this object and on its
// children (down to the next Rigidbody) belong to this body. Owned by its game object.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/data/Registration.h"

namespace engine {

namespace detail {
class PhysicsScene;
}

enum class ForceMode : uint8_t {
  Force,           // newtons, spread over the step: dv = F / mass * dt
  Acceleration,    // units/s², spread over the step, mass ignored
  Impulse,         // newton-seconds, at once: dv = F / mass
  VelocityChange,  // units/s, at once, mass ignored
};

// World-axis locks, combinable with |.
enum RigidbodyConstraints : uint32_t {
  kConstraintsNone = 0,
  kFreezePositionX = 1u << 1,
  kFreezePositionY = 1u << 2,
  kFreezePositionZ = 1u << 3,
  kFreezeRotationX = 1u << 4,
  kFreezeRotationY = 1u << 5,
  kFreezeRotationZ = 1u << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

class Rigidbody final : public Behaviour {
 public:
  KV_COMPONENT_TYPE(Rigidbody);

  Rigidbody() = default;
  ~Rigidbody() override;

  // Switching either way stops the body: velocity, angular velocity and pending forces are zeroed.
  bool isKinematic() const { return _isKinematic; }
  void SetIsKinematic(bool kinematic);

  bool useGravity() const { return _useGravity; }
  void SetUseGravity(bool use) { _useGravity = use; }

  // World units per second. Kept but not applied while kinematic.
  Vector3 velocity() const { return _velocity; }
  void SetVelocity(Vector3 velocity);
  // Radians per second about the world axes.
  Vector3 angularVelocity() const { return _angularVelocity; }
  void SetAngularVelocity(Vector3 angularVelocity);

  // Kilograms (default 1); values below 1e-7 are raised to it.
  float mass() const { return _mass; }
  void SetMass(float mass);
  // Linear and angular damping per second (defaults 0 and 0.05); negative values count as 0.
  float drag() const { return _drag; }
  void SetDrag(float drag);
  float angularDrag() const { return _angularDrag; }
  void SetAngularDrag(float drag);

  uint32_t constraints() const { return _constraints; }
  void SetConstraints(uint32_t constraints) { _constraints = constraints; }

  // World position and rotation of the body (its transform's).
  Vector3 position() const;
  Quaternion rotation() const;

  // Applied at the next physics step; ignored while kinematic.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  // A push away from `explosionPosition`: the direction runs from that point, moved down by
  // `upwardsModifier` world units (which lifts bodies), to the body's position; the magnitude is
  // `explosionForce` at the centre, falling linearly with the body's distance from the real
  // explosion position to 0 at `explosionRadius` (beyond it nothing happens; a radius of 0 or less
  // applies the full force at any distance). Applied through AddForce with `mode`; no torque.
  void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

  // A resting dynamic body skips integration until something moves or pushes it.
  bool IsSleeping() const { return _sleeping; }
  void WakeUp() { _sleeping = false; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class detail::PhysicsScene;

  bool _isKinematic = false;
  bool _useGravity = true;
  bool _sleeping = false;
  Vector3 _velocity = Vector3::zero();
  Vector3 _angularVelocity = Vector3::zero();
  float _mass = 1.0f;
  float _drag = 0.0f;
  float _angularDrag = 0.05f;
  uint32_t _constraints = kConstraintsNone;

  // World bookkeeping.
  Vector3 _force = Vector3::zero();    // newtons until the next step
  Vector3 _impulse = Vector3::zero();  // newton-seconds until the next step
  uint64_t _writtenVersion = 0;        // transform version after the world last moved the body
  int32_t _bodyIndex = -1;             // slot in the world's body list while registered
  std::vector<uint32_t> _proxies;      // colliders attached to this body
};

}  // namespace engine
