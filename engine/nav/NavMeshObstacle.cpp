/*
 * Keeps one shared list of enabled obstacles, joined in OnEnable and left in OnDisable, and
 * computes an obstacle's axis-aligned world box.
 */
#include "engine/nav/NavMeshObstacle.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"

namespace engine::nav {

KV_COMPONENT(NavMeshObstacle, "NavMeshObstacle", KV_FIELD(center), KV_FIELD(size))

namespace {
std::vector<NavMeshObstacle*>& Registry() {
  static std::vector<NavMeshObstacle*> obstacles;
  return obstacles;
}
}  // namespace

const std::vector<NavMeshObstacle*>& NavMeshObstacle::All() { return Registry(); }

Bounds NavMeshObstacle::WorldBounds() const {
  const Vector3 scale = transform().lossyScale();
  // A mirrored object has negative scale; the absolute value keeps the size positive, as 2 * -1.5
  // gives 3.
  const Vector3 scaled{std::fabs(size.x * scale.x), std::fabs(size.y * scale.y), std::fabs(size.z * scale.z)};
  return Bounds(transform().position() + Vector3{center.x * scale.x, center.y * scale.y, center.z * scale.z}, scaled);
}

void NavMeshObstacle::OnEnable() {
  // The search keeps an obstacle from being listed twice.
  if (std::find(Registry().begin(), Registry().end(), this) == Registry().end()) Registry().push_back(this);
}

void NavMeshObstacle::OnDisable() { std::erase(Registry(), this); }

}  // namespace engine::nav
