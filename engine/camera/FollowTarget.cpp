/*
 * Moves an object toward a target plus an offset, axis by axis. Desired works out the goal; Follow
 * closes part of the gap using DampFactor, while Snap covers it at once. Both return without
 * moving anything when the target is gone.
 */
#include "engine/camera/FollowTarget.h"

#include "engine/camera/CameraPose.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"

namespace engine::camera {

KV_COMPONENT(FollowTarget, "FollowTarget", KV_FIELD(target), KV_FIELD(offset), KV_FIELD(followX), KV_FIELD(followY),
             KV_FIELD(followZ), KV_FIELD(smoothTime), KV_FIELD(share), KV_FIELD(updateIn))

Vector3 FollowTarget::Desired(const Transform& followed) const {
  const Vector3 goal = followed.position() + offset;
  const Transform* parent = transform().parent();
  // `share` blends from the parent's position, or the world origin without one, to the goal:
  // anchor 2, goal 6 and share 0.5 give 4.
  const Vector3 anchor = parent == nullptr ? Vector3::zero() : parent->position();
  // A full share is the goal itself, to the bit (the trailing columns rely on exact positions).
  auto along = [](float from, float to, float part) { return part == 1.0f ? to : from + (to - from) * part; };
  return {along(anchor.x, goal.x, share.x), along(anchor.y, goal.y, share.y), along(anchor.z, goal.z, share.z)};
}

// Each axis has its own damping, and one that is switched off keeps its current world position. A
// smoothTime of 0 gives a factor of 1, closing the whole gap in one step.
void FollowTarget::Follow(float dt) {
  const Transform* followed = target.get();
  if (followed == nullptr) return;
  const Vector3 desired = Desired(*followed);
  Vector3 position = transform().position();
  if (followX) position.x += (desired.x - position.x) * DampFactor(smoothTime.x, dt);
  if (followY) position.y += (desired.y - position.y) * DampFactor(smoothTime.y, dt);
  if (followZ) position.z += (desired.z - position.z) * DampFactor(smoothTime.z, dt);
  transform().SetPosition(position);
}

void FollowTarget::Snap() {
  const Transform* followed = target.get();
  if (followed == nullptr) return;
  const Vector3 desired = Desired(*followed);
  Vector3 position = transform().position();
  if (followX) position.x = desired.x;
  if (followY) position.y = desired.y;
  if (followZ) position.z = desired.z;
  transform().SetPosition(position);
}

// Just one of the three callbacks acts, picked by updateIn; if more did, the damping would be
// applied several times a frame.
void FollowTarget::FixedUpdate() {
  if (updateIn == FollowUpdate::FixedUpdate) Follow(Time::deltaTime());
}

void FollowTarget::Update() {
  if (updateIn == FollowUpdate::Update) Follow(Time::deltaTime());
}

void FollowTarget::LateUpdate() {
  if (updateIn == FollowUpdate::LateUpdate) Follow(Time::deltaTime());
}

}  // namespace engine::camera
