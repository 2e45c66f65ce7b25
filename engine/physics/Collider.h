#pragma once
// Base of the collision shapes (BoxCollider, SphereCollider, CapsuleCollider). A collider follows
// its game object's transform, children of moving parents included, and belongs to the nearest
// enabled Rigidbody on its own object or a parent (a collider without one is static). It takes
// part in the physics world while it is enabled on an active object. Owned by its game object.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/data/Registration.h"

namespace engine {

class Rigidbody;
namespace detail {
class PhysicsScene;
}  // namespace detail

enum class ColliderShape : uint8_t { Box, Sphere, Capsule };

class Collider : public Behaviour {
 public:
  KV_COMPONENT_TYPE(Collider);

  ~Collider() override;

  ColliderShape shape() const { return _shape; }

  // A trigger reports overlaps (OnTriggerEnter/Stay/Exit) instead of being solid. Changing it
  // takes effect at the next physics step.
  bool isTrigger() const { return _isTrigger; }
  void SetIsTrigger(bool trigger);

  // Local offset of the shape from the object's origin, in the object's local units.
  Vector3 center() const { return _center; }
  void SetCenter(Vector3 center);

  // The body this collider moves with, or nullptr when it is static or not in the world.
  // Transient: do not keep.
  Rigidbody* attachedRigidbody() const;

  // World-space axis-aligned box around the shape as its transform stands now.
  Bounds bounds() const;

 protected:
  explicit Collider(ColliderShape shape);
  void OnEnable() override;
  void OnDisable() override;
  // Derived setters call this so the world rebuilds the shape at the next step.
  void ShapeChanged();

  // Shape parameters in local units; which ones a shape reads is up to the derived class.
  Vector3 _size = Vector3::one();  // box edge lengths
  float _radius = 0.5f;            // sphere and capsule
  float _height = 2.0f;            // capsule, end to end
  int _direction = 1;              // capsule axis: 0 x, 1 y, 2 z

 private:
  friend class detail::PhysicsScene;
  static constexpr uint32_t kNoProxy = 0xffffffffu;

  ColliderShape _shape;
  Vector3 _center = Vector3::zero();
  bool _isTrigger = false;
  uint32_t _proxy = kNoProxy;  // slot in the physics world while registered
};

}  // namespace engine
