/*
 * Holds the state of one body between physics steps and registers it with the world's scene while
 * it is enabled. Forces only accumulate here, in two sums kept for PhysicsScene, which is a
 * friend. Changing velocity, adding force or switching the kinematic state also clears the
 * sleeping flag.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsScene.h"
#include "engine/data/ComponentRegistry.h"

namespace engine {

Rigidbody::~Rigidbody() {
  // Find() is used here and in OnDisable() because Current() could create a world just to remove a
  // body from it.
  if (_bodyIndex >= 0) {
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->scene().RemoveBody(*this);
  }
}

void Rigidbody::OnEnable() { PhysicsWorld::Current()->scene().AddBody(*this); }

void Rigidbody::OnDisable() {
  if (PhysicsWorld* world = PhysicsWorld::Find()) world->scene().RemoveBody(*this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  // Setting the same value again must not stop the body, so this returns before the zeroing.
  if (_isKinematic == kinematic) return;
  _isKinematic = kinematic;
  _velocity = _angularVelocity = Vector3::zero();
  _force = _impulse = Vector3::zero();
  _sleeping = false;
}

void Rigidbody::SetVelocity(Vector3 velocity) {
  _velocity = velocity;
  _sleeping = false;
}

void Rigidbody::SetAngularVelocity(Vector3 angularVelocity) {
  _angularVelocity = angularVelocity;
  _sleeping = false;
}

// The floor keeps the mass above zero, since forces are divided by it.
void Rigidbody::SetMass(float mass) { _mass = std::max(mass, 1e-7f); }
void Rigidbody::SetDrag(float drag) { _drag = std::max(drag, 0.0f); }
void Rigidbody::SetAngularDrag(float drag) { _angularDrag = std::max(drag, 0.0f); }

Vector3 Rigidbody::position() const { return transform().position(); }
Quaternion Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (_isKinematic) return;
  switch (mode) {
    case ForceMode::Force:
      _force += force;
      break;
    case ForceMode::Acceleration:
      // Multiplying by the mass cancels the later division by it: 3 units/s² on a 2 kg body is
      // stored as 6 N.
      _force += force * _mass;
      break;
    case ForceMode::Impulse:
      _impulse += force;
      break;
    case ForceMode::VelocityChange:
      _impulse += force * _mass;
      break;
  }
  _sleeping = false;
}

void Rigidbody::AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
  if (_isKinematic) return;
  const Vector3 body = position();
  float falloff = 1.0f;
  if (explosionRadius > 0.0f) {
    const float distance = Vector3::Distance(body, explosionPosition);
    if (distance > explosionRadius) return;
    // At distance 4 with a radius of 10 the falloff is 0.6, so a force of 50 pushes with 30.
    falloff = 1.0f - distance / explosionRadius;
  }
  const Vector3 from = explosionPosition - Vector3(0.0f, upwardsModifier, 0.0f);
  Vector3 direction = (body - from).normalized();
  // A body exactly at the lowered point has no direction of its own; up is used so that the push
  // is not lost.
  if (direction.sqrMagnitude() == 0.0f) direction = Vector3::up();
  AddForce(direction * (explosionForce * falloff), mode);
}

KV_COMPONENT(Rigidbody, "Rigidbody", KV_PROPERTY(isKinematic, isKinematic, SetIsKinematic),
             KV_PROPERTY(useGravity, useGravity, SetUseGravity), KV_PROPERTY(mass, mass, SetMass),
             KV_PROPERTY(drag, drag, SetDrag), KV_PROPERTY(angularDrag, angularDrag, SetAngularDrag))

}  // namespace engine
