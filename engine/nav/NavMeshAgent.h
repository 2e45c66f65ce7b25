#pragma once
// Walks its object on the ground plane toward a destination, around the static box obstacles
// (NavMeshObstacle) of its scene: it plans a path through their corners with `radius` of
// clearance, speeds up at `acceleration` to `speed`, brakes to stop `stoppingDistance` short of
// the destination and turns to face where it goes. No navmesh is baked; height is left alone.
// It moves in the frame update with scaled time, while enabled on an active object and not
// stopped.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/data/Registration.h"
#include "engine/math/Vector3.h"

namespace engine::nav {

class NavMeshAgent final : public Behaviour {
 public:
  KV_COMPONENT_TYPE(NavMeshAgent);

  float speed = 3.5f;             // world units per second
  float angularSpeed = 360.0f;    // degrees per second
  float acceleration = 8.0f;      // world units per second squared, also used to brake
  float stoppingDistance = 0.0f;  // world units short of the destination
  float radius = 0.5f;            // clearance from obstacles
  bool autoBraking = true;        // slow down before the destination instead of overshooting
  bool updateRotation = true;

  // Plans a path to `target` and starts walking it. False (and no path) when the agent is
  // disabled or the target cannot be reached; a target inside an obstacle is moved to its edge.
  bool SetDestination(const Vector3& target);
  Vector3 destination() const { return _destination; }
  // A path is being walked. Cleared when the agent has come to rest at the destination, by
  // ResetPath and when the agent is disabled.
  bool hasPath() const { return _hasPath; }
  // Path planning is immediate: never pending.
  bool pathPending() const { return false; }
  // A stopped agent keeps its path but does not move (it slows to rest at `acceleration`).
  bool isStopped() const { return _isStopped; }
  void SetIsStopped(bool stopped) { _isStopped = stopped; }
  // Along the path from the agent to the destination; 0 without a path.
  float remainingDistance() const;
  Vector3 velocity() const { return _velocity; }
  // The path's corners, the agent's position first. Transient.
  const std::vector<Vector3>& pathCorners() const { return _corners; }
  void ResetPath();
  // Moves the agent at once, dropping its path.
  void Warp(const Vector3& position);

 protected:
  void OnDisable() override;
  void Update() override;

 private:
  void Step(float dt);

  std::vector<Vector3> _corners;
  size_t _nextCorner = 0;
  Vector3 _destination;
  Vector3 _velocity;
  bool _hasPath = false;
  bool _isStopped = false;
};

}  // namespace engine::nav
