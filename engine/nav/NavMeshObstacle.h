#pragma once
// A static box that navigation agents of the same scene walk around (a counter, a wall, a gate).
// The box is axis-aligned in the ground plane: the object's position plus `center`, `size` times
// the object's scale; rotation is ignored. Obstacles count while enabled on an active object.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/data/Registration.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

namespace engine::nav {

class NavMeshObstacle final : public Behaviour {
 public:
  KV_COMPONENT_TYPE(NavMeshObstacle);

  Vector3 center = Vector3::zero();
  Vector3 size = Vector3::one();

  // The obstacle's box in the world.
  Bounds WorldBounds() const;

  // Every enabled obstacle, in the order they were enabled. Transient.
  static const std::vector<NavMeshObstacle*>& All();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine::nav
