/*
 * Plans a route once per SetDestination call and then follows it frame by frame. Step picks a
 * wanted velocity from the distance left, bends the current velocity toward it within the
 * acceleration limit, moves the transform, turns it and finally ends the walk. _corners,
 * _nextCorner and _hasPath belong together: planning fills them, Step advances the index, and
 * ResetPath clears all three.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/PathPlanner.h"

namespace engine::nav {

KV_COMPONENT(NavMeshAgent, "NavMeshAgent", KV_FIELD(speed), KV_FIELD(angularSpeed), KV_FIELD(acceleration),
             KV_FIELD(stoppingDistance), KV_FIELD(radius), KV_FIELD(autoBraking), KV_FIELD(updateRotation))

namespace {
// World units within which a corner or the stopping point counts as reached; ten times this, in
// units per second, is the speed that counts as rest.
constexpr float kArrived = 1e-3f;

float Flat(const Vector3& a, const Vector3& b) { return std::hypot(b.x - a.x, b.z - a.z); }
}  // namespace

bool NavMeshAgent::SetDestination(const Vector3& target) {
  if (!isActiveAndEnabled()) return false;
  std::vector<Bounds> obstacles;
  for (const NavMeshObstacle* obstacle : NavMeshObstacle::All()) {
    // The list spans scenes, so obstacles of other scenes are left out by comparing scene
    // addresses.
    if (&obstacle->gameObject().scene() == &gameObject().scene()) obstacles.push_back(obstacle->WorldBounds());
  }
  std::optional<std::vector<Vector3>> path = FindPath({transform().position(), target, radius}, obstacles);
  if (!path) {
    // A failed request also drops the path walked until now; the velocity stays, and Step brakes
    // it to rest.
    ResetPath();
    return false;
  }
  _corners = std::move(*path);
  // Corner 0 is the agent's own position, so the walk starts at 1.
  _nextCorner = 1;
  // The planner may have moved the goal out of an obstacle, so destination() reports the last
  // corner rather than target.
  _destination = _corners.back();
  _hasPath = true;
  return true;
}

float NavMeshAgent::remainingDistance() const {
  if (!_hasPath || _nextCorner >= _corners.size()) return 0.0f;
  const Vector3 at = transform().position();
  float total = Flat(at, _corners[_nextCorner]);
  for (size_t i = _nextCorner; i + 1 < _corners.size(); ++i) total += Flat(_corners[i], _corners[i + 1]);
  return total;
}

void NavMeshAgent::ResetPath() {
  _corners.clear();
  _nextCorner = 0;
  _hasPath = false;
}

void NavMeshAgent::Warp(const Vector3& position) {
  ResetPath();
  _velocity = Vector3::zero();
  transform().SetPosition(position);
}

void NavMeshAgent::OnDisable() {
  ResetPath();
  _velocity = Vector3::zero();
}

void NavMeshAgent::Update() { Step(Time::deltaTime()); }

void NavMeshAgent::Step(float dt) {
  if (dt <= 0.0f) return;
  Vector3 position = transform().position();
  Vector3 desired = Vector3::zero();
  if (_hasPath && !_isStopped) {
    // Corners already reached are passed.
    while (_nextCorner + 1 < _corners.size() && Flat(position, _corners[_nextCorner]) <= kArrived) ++_nextCorner;
    const float remaining = remainingDistance();
    const float toStop = remaining - stoppingDistance;
    if (toStop > kArrived) {
      const Vector3 corner = _corners[_nextCorner];
      Vector3 direction{corner.x - position.x, 0.0f, corner.z - position.z};
      const float length = direction.magnitude();
      if (length > 0.0f) direction = direction / length;
      // With speed 3.5 and acceleration 8, the braking cap below takes effect 3.5 * 3.5 / 16 =
      // about 0.77 units before the stop.
      float wanted = speed;
      // The speed from which braking at `acceleration` stops exactly at the stopping point.
      if (autoBraking) wanted = std::min(wanted, std::sqrt(2.0f * acceleration * toStop));
      desired = direction * wanted;
    }
  }
  const Vector3 change = desired - _velocity;
  const float maxChange = acceleration * dt;
  // At acceleration 8 and dt 0.02 the velocity changes by at most 0.16 per step; a smaller
  // difference lands exactly on desired instead of swinging around it.
  _velocity = change.magnitude() <= maxChange ? desired : _velocity + change.normalized() * maxChange;

  if (_hasPath && !_isStopped && _nextCorner < _corners.size()) {
    // Never step past the corner being walked to (or past the stopping point on the last leg).
    Vector3 move = _velocity * dt;
    const Vector3 corner = _corners[_nextCorner];
    const bool lastLeg = _nextCorner + 1 == _corners.size();
    float limit = Flat(position, corner) - (lastLeg ? stoppingDistance : 0.0f);
    limit = std::max(limit, 0.0f);
    const float length = std::hypot(move.x, move.z);
    // Only the move is shortened, not _velocity, so the agent keeps its speed for the next leg.
    if (length > limit && length > 0.0f) move = move * (limit / length);
    position += Vector3{move.x, 0.0f, move.z};
    if (Flat(position, corner) <= kArrived && !lastLeg) ++_nextCorner;
  } else {
    position += Vector3{_velocity.x, 0.0f, _velocity.z} * dt;
  }
  transform().SetPosition(position);

  if (updateRotation && std::hypot(_velocity.x, _velocity.z) > 1e-3f) {
    const Quaternion facing = Quaternion::LookRotation(Vector3{_velocity.x, 0.0f, _velocity.z});
    transform().SetRotation(Quaternion::RotateTowards(transform().rotation(), facing, angularSpeed * dt));
  }
  // At rest at the destination: the walk is over.
  if (_hasPath && remainingDistance() <= stoppingDistance + kArrived && _velocity.magnitude() <= kArrived * 10.0f) {
    _velocity = Vector3::zero();
    ResetPath();
  }
}

}  // namespace engine::nav
