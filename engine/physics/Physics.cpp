/*
 * Static entry points for physics queries and settings, which forward to the world's scene or its
 * settings. Casts and overlaps look the world up on every call and give an empty result when there
 * is none. Raycast and SphereCast share one scene call, and the overlaps that return a vector are
 * built on the NonAlloc ones. Setting changes without a world are ignored, while the layer
 * collision functions throw.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsScene.h"

namespace engine {
namespace {

detail::WorldShape SphereShape(Vector3 center, float radius) {
  detail::WorldShape s;
  s.kind = detail::ShapeKind::Sphere;
  s.center = center;
  s.radius = radius;
  return s;
}

// Builds the world-space box directly from the caller's values, with no collider or transform
// involved.
detail::WorldShape BoxShape(Vector3 center, Vector3 halfExtents, Quaternion orientation) {
  detail::WorldShape s;
  s.kind = detail::ShapeKind::Box;
  s.center = center;
  // Normalised first, so that rotating the unit directions below gives axes of length one.
  const Quaternion q = orientation.normalized();
  // A unit quaternion with x, y and z all zero is no rotation. The comparison is exact: the
  // slightest tilt, or a quarter turn that lines up with the axes again, counts as not aligned.
  s.aligned = q.x == 0.0f && q.y == 0.0f && q.z == 0.0f;
  s.axis[0] = q * Vector3::right();
  s.axis[1] = q * Vector3::up();
  s.axis[2] = q * Vector3::forward();
  // Negative extents count as positive: (-1, 2, 3) becomes (1, 2, 3).
  s.half = Vector3(std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z));
  return s;
}

}  // namespace

// Both accessors go through the collider when called, so it must still exist then, and the body is
// the one it is attached to now rather than at the time of the hit.
Transform* RaycastHit::transform() const { return collider != nullptr ? &collider->transform() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return collider != nullptr ? collider->attachedRigidbody() : nullptr; }

std::optional<RaycastHit> Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask layerMask,
                                           QueryTriggerInteraction triggers) {
  PhysicsWorld* world = PhysicsWorld::Find();
  if (world == nullptr) return std::nullopt;
  // A ray is a sphere cast of radius 0.
  return world->scene().Cast(origin, direction, 0.0f, maxDistance, layerMask, triggers);
}

std::optional<RaycastHit> Physics::Linecast(Vector3 start, Vector3 end, LayerMask layerMask,
                                            QueryTriggerInteraction triggers) {
  const Vector3 delta = end - start;
  // The difference serves as the direction without being normalised, and its length is the range:
  // from (0, 0, 0) to (0, 3, 4) the cast reaches 5.
  return Raycast(start, delta, delta.magnitude(), layerMask, triggers);
}

std::optional<RaycastHit> Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                              LayerMask layerMask, QueryTriggerInteraction triggers) {
  PhysicsWorld* world = PhysicsWorld::Find();
  if (world == nullptr) return std::nullopt;
  return world->scene().Cast(origin, direction, radius, maxDistance, layerMask, triggers);
}

size_t Physics::OverlapSphereNonAlloc(Vector3 position, float radius, std::vector<Collider*>& results,
                                      LayerMask layerMask, QueryTriggerInteraction triggers) {
  // Cleared before the early return, so results from a previous call never remain.
  results.clear();
  PhysicsWorld* world = PhysicsWorld::Find();
  // Written as a negation so that a NaN radius, which fails every comparison, is turned away along
  // with negative ones; zero passes.
  if (world == nullptr || !(radius >= 0.0f)) return 0;
  world->scene().Overlap(SphereShape(position, radius), layerMask, triggers, results);
  return results.size();
}

size_t Physics::OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, std::vector<Collider*>& results,
                                   Quaternion orientation, LayerMask layerMask, QueryTriggerInteraction triggers) {
  results.clear();
  PhysicsWorld* world = PhysicsWorld::Find();
  if (world == nullptr) return 0;
  world->scene().Overlap(BoxShape(center, halfExtents, orientation), layerMask, triggers, results);
  return results.size();
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, LayerMask layerMask,
                                              QueryTriggerInteraction triggers) {
  std::vector<Collider*> results;
  // The count is ignored because the vector carries it. Each call starts with a new vector;
  // callers that query often can reuse their own through the NonAlloc form.
  OverlapSphereNonAlloc(position, radius, results, layerMask, triggers);
  return results;
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                           LayerMask layerMask, QueryTriggerInteraction triggers) {
  std::vector<Collider*> results;
  OverlapBoxNonAlloc(center, halfExtents, results, orientation, layerMask, triggers);
  return results;
}

void Physics::SyncTransforms() {
  if (PhysicsWorld* world = PhysicsWorld::Find()) world->scene().SyncTransforms();
}

Vector3 Physics::gravity() {
  PhysicsWorld* world = PhysicsWorld::Find();
  // Without a world this reports the default of a fresh PhysicsSettings.
  return world != nullptr ? world->settings().gravity : PhysicsSettings{}.gravity;
}

void Physics::SetGravity(Vector3 gravity) {
  PhysicsWorld* world = PhysicsWorld::Current();
  if (world == nullptr) return;
  // Settings are replaced as a whole, so copy them, change one field and write them back; the
  // other fields keep their values.
  PhysicsSettings s = world->settings();
  s.gravity = gravity;
  world->SetSettings(s);
}

bool Physics::queriesHitTriggers() {
  PhysicsWorld* world = PhysicsWorld::Find();
  return world != nullptr ? world->settings().queriesHitTriggers : PhysicsSettings{}.queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool hit) {
  // Follows the same copy, change and write back as SetGravity.
  PhysicsWorld* world = PhysicsWorld::Current();
  if (world == nullptr) return;
  PhysicsSettings s = world->settings();
  s.queriesHitTriggers = hit;
  world->SetSettings(s);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  PhysicsWorld* world = PhysicsWorld::Current();
  if (world == nullptr) throw InvalidOperationException("Physics needs a running engine");
  world->scene().IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  PhysicsWorld* world = PhysicsWorld::Current();
  // Throws rather than returning false, which would read as a real answer that the layers are not
  // ignored.
  if (world == nullptr) throw InvalidOperationException("Physics needs a running engine");
  return world->scene().GetIgnoreLayerCollision(layer1, layer2);
}

}  // namespace engine
