/*
 * Ties a collider to the physics scene: OnEnable registers it and OnDisable unregisters it.
 * Setters store their value first and then notify the scene, a step they skip while _proxy is
 * kNoProxy. Nothing here assigns _proxy; PhysicsScene has access to it as a friend.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsScene.h"
#include "engine/physics/detail/Shapes.h"
#include "engine/data/ComponentRegistry.h"

namespace engine {

Collider::Collider(ColliderShape shape) : _shape(shape) {}

Collider::~Collider() {
  // Teardown runs OnDisable first; this only covers a collider freed without it.
  if (_proxy != kNoProxy) {
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->scene().Unregister(*this);
  }
}

void Collider::OnEnable() { PhysicsWorld::Current()->scene().Register(*this); }

void Collider::OnDisable() {
  if (PhysicsWorld* world = PhysicsWorld::Find()) world->scene().Unregister(*this);
}

void Collider::SetIsTrigger(bool trigger) {
  _isTrigger = trigger;
  if (_proxy == kNoProxy) return;
  if (PhysicsWorld* world = PhysicsWorld::Find()) world->scene().SetTrigger(*this, trigger);
}

void Collider::SetCenter(Vector3 center) {
  _center = center;
  ShapeChanged();
}

void Collider::ShapeChanged() {
  if (_proxy == kNoProxy) return;
  if (PhysicsWorld* world = PhysicsWorld::Find()) world->scene().MarkShapeDirty(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  // Null covers three cases: not registered, no world, or no body found by the scene.
  if (_proxy == kNoProxy) return nullptr;
  PhysicsWorld* world = PhysicsWorld::Find();
  return world != nullptr ? world->scene().BodyOf(*this) : nullptr;
}

Bounds Collider::bounds() const {
  // Computed from the fields and the current transform, not from the scene, so it needs no
  // registration and reflects a move made since the last physics step.
  const Transform& t = transform();
  // The cast relies on ColliderShape and ShapeKind giving the same number to the same shape;
  // change both enums together.
  const detail::LocalShape local{static_cast<detail::ShapeKind>(_shape), _center, _size, _radius, _height, _direction};
  const detail::Aabb box = detail::ComputeAabb(detail::MakeWorldShape(local, t.localToWorldMatrix(), t.rotation()));
  Bounds b;
  b.SetMinMax(box.min, box.max);
  return b;
}

// Abstract base: its fields are inherited by the concrete colliders.
KV_COMPONENT(Collider, "Collider", KV_PROPERTY(isTrigger, isTrigger, SetIsTrigger), KV_PROPERTY(center, center, SetCenter))

}  // namespace engine
