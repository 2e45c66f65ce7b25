#pragma once
// One framing of a StateDrivenCamera: a child object that stands at its follow target plus an
// offset and aims at its look-at target plus an offset, each with damping, and carries a lens.
// Targets left empty are taken from the parent rig. The rig moves its children every frame
// (UpdatePose); a virtual camera on its own does nothing.
#include "engine/camera/CameraPose.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Registration.h"
#include "engine/math/Vector3.h"

namespace engine::camera {

class StateDrivenCamera;

class VirtualCamera final : public Behaviour {
 public:
  KV_COMPONENT_TYPE(VirtualCamera);

  Ref<Transform> follow;                 // empty: the rig's follow target
  Ref<Transform> lookAt;                 // empty: the rig's look-at target
  Vector3 followOffset{0.0f, 7.0f, -8.0f};  // world units from the follow target, world axes
  Vector3 lookAtOffset{0.0f, 0.0f, 0.0f};   // world units added to the aim point
  // Without a look-at target, aim at the follow target (plus lookAtOffset); off keeps the
  // camera's own rotation.
  bool aimAtFollow = true;
  Vector3 damping{0.0f, 0.0f, 0.0f};  // seconds to close 99 % of the gap, per world axis; 0 rigid
  float aimDamping = 0.0f;             // seconds, for the rotation
  float fieldOfView = 60.0f;           // vertical degrees
  float orthographicSize = 5.0f;       // half the view's height, world units

  // The targets in effect (own, else the rig's); nullptr for none. Transient.
  Transform* Follow() const;
  Transform* LookAt() const;

  // Where the camera stands now, with its lens.
  CameraPose Pose() const;
  // Moves the camera `dt` seconds towards its framing; `snap` jumps there (a camera that has
  // just gone live, or the first frame).
  void UpdatePose(float dt, bool snap);

 private:
  StateDrivenCamera* Rig() const;
};

}  // namespace engine::camera
