#pragma once
// Shortest paths in the ground plane (x, z) around axis-aligned box obstacles: the path runs
// through corners of the boxes grown by the walker's radius, so it keeps that clearance. Exact
// for boxes; meant for the handful of obstacles of a layout (cost grows with the square of the
// corner count).
#include <optional>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

namespace engine::nav {

struct PathQuery {
  Vector3 start;
  Vector3 goal;
  // Clearance kept from every obstacle, world units.
  float radius = 0.5f;
};

// The corners from start to goal (both included, at their own heights; corners in between at
// the start's height), or nothing when the goal cannot be reached. A start inside a grown
// obstacle walks out by the shortest way first; a goal inside one is moved to its nearest edge.
std::optional<std::vector<Vector3>> FindPath(const PathQuery& query, const std::vector<Bounds>& obstacles);

}  // namespace engine::nav
