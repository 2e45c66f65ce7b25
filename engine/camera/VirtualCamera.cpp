/*
 * Places a camera at its follow target and turns it towards its aim, using the parent rig's
 * targets where its own are empty. UpdatePose writes the transform and Pose reads it back with the
 * lens, so a Pose taken before UpdatePose shows the previous placement.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/camera/StateDrivenCamera.h"
#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"

namespace engine::camera {

KV_COMPONENT(VirtualCamera, "VirtualCamera", KV_FIELD(follow), KV_FIELD(lookAt), KV_FIELD(followOffset),
             KV_FIELD(lookAtOffset), KV_FIELD(aimAtFollow), KV_FIELD(damping), KV_FIELD(aimDamping),
             KV_FIELD(fieldOfView), KV_FIELD(orthographicSize))

StateDrivenCamera* VirtualCamera::Rig() const {
  // Only the direct parent counts: a camera nested deeper finds no rig and has just its own
  // targets.
  const Transform* parent = transform().parent();
  return parent == nullptr ? nullptr : parent->gameObject().GetComponent<StateDrivenCamera>();
}

Transform* VirtualCamera::Follow() const {
  if (Transform* own = follow.get()) return own;
  StateDrivenCamera* rig = Rig();
  return rig == nullptr ? nullptr : rig->follow.get();
}

Transform* VirtualCamera::LookAt() const {
  if (Transform* own = lookAt.get()) return own;
  StateDrivenCamera* rig = Rig();
  return rig == nullptr ? nullptr : rig->lookAt.get();
}

CameraPose VirtualCamera::Pose() const {
  return CameraPose{transform().position(), transform().rotation(), fieldOfView, orthographicSize};
}

void VirtualCamera::UpdatePose(float dt, bool snap) {
  Transform& self = transform();
  Vector3 position = self.position();
  if (const Transform* target = Follow()) {
    const Vector3 desired = target->position() + followOffset;
    if (snap) {
      position = desired;
    } else {
      position.x += (desired.x - position.x) * DampFactor(damping.x, dt);
      position.y += (desired.y - position.y) * DampFactor(damping.y, dt);
      position.z += (desired.z - position.z) * DampFactor(damping.z, dt);
    }
    self.SetPosition(position);
  }

  const Transform* aim = LookAt();
  if (aim == nullptr && aimAtFollow) aim = Follow();
  if (aim == nullptr) return;
  // Uses the position just worked out, so the aim fits the new place. Following and aiming at (1,
  // 0, 4) with the default offsets, a snap gives position (1, 7, -4) and direction (0, -7, 8).
  const Vector3 direction = aim->position() + lookAtOffset - position;
  // Closer than 0.00001 units there is no usable direction, so the rotation stays as it is.
  if (direction.sqrMagnitude() < 1e-10f) return;
  const Quaternion desired = Quaternion::LookRotation(direction);
  self.SetRotation(snap ? desired : Quaternion::Slerp(self.rotation(), desired, DampFactor(aimDamping, dt)));
}

}  // namespace engine::camera
