#pragma once
// Queries against the colliders of the running engine's physics world, and its global switches.
// Queries see colliders where the last physics step (or SyncTransforms) left them, plus colliders
// enabled since; a collider that the cast or ray starts inside is not reported, as a solid wall
// you stand in cannot be seen. Every query takes a layer mask (layers of the colliders' game
// objects) and a trigger rule.
#include <limits>
#include <optional>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction : uint8_t {
  UseGlobal,  // Physics::queriesHitTriggers()
  Ignore,
  Collide,
};

// One query hit. Transient: the pointers are valid for the current call only.
struct RaycastHit {
  Collider* collider = nullptr;
  Vector3 point;             // world contact point on the collider's surface
  Vector3 normal;            // unit surface normal at the contact, pointing out of the collider
  float distance = 0.0f;     // world units travelled along the direction (by the sphere's centre)
  Transform* transform() const;
  Rigidbody* rigidbody() const;
};

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // The nearest collider along the ray from `origin` in `direction` (need not be unit) within
  // `maxDistance` world units.
  static std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                                           LayerMask layerMask = LayerMask::Everything(),
                                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // The nearest collider on the segment from `start` to `end`.
  static std::optional<RaycastHit> Linecast(Vector3 start, Vector3 end, LayerMask layerMask = LayerMask::Everything(),
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // The first collider touched by a sphere of `radius` moved from `origin` along `direction`.
  static std::optional<RaycastHit> SphereCast(Vector3 origin, float radius, Vector3 direction,
                                              float maxDistance = kInfinity,
                                              LayerMask layerMask = LayerMask::Everything(),
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Colliders touching or inside the sphere (or box), in order of creation. Transient pointers.
  static std::vector<Collider*> OverlapSphere(Vector3 position, float radius,
                                              LayerMask layerMask = LayerMask::Everything(),
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents,
                                           Quaternion orientation = Quaternion::identity(),
                                           LayerMask layerMask = LayerMask::Everything(),
                                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // The same into a caller-owned list (cleared first) so per-frame queries need not allocate;
  // returns the number found.
  static size_t OverlapSphereNonAlloc(Vector3 position, float radius, std::vector<Collider*>& results,
                                      LayerMask layerMask = LayerMask::Everything(),
                                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static size_t OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, std::vector<Collider*>& results,
                                   Quaternion orientation = Quaternion::identity(),
                                   LayerMask layerMask = LayerMask::Everything(),
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Brings every collider up to its transform now, for queries between physics steps after
  // colliders were moved.
  static void SyncTransforms();

  // World units per second squared (default 0, -9.81, 0).
  static Vector3 gravity();
  static void SetGravity(Vector3 gravity);
  // Whether queries report triggers when asked with QueryTriggerInteraction::UseGlobal (default true).
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);
  // Trigger pairs between the two layers are not formed while ignored (default: all layers pair).
  // Layer indices outside 0..31 throw engine::ArgumentOutOfRangeException.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
};

}  // namespace engine
