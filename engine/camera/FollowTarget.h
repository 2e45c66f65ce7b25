#pragma once
// Keeps its object at a target plus an offset, each world axis followed or left alone and
// smoothed on its own. Chains of these (each following the one before) give trailing columns; a
// share below 1 keeps part way between the object's parent and the target (a camera point that
// leans towards a runner steering sideways without swinging all the way with it).
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/EnumNames.h"
#include "engine/data/Registration.h"
#include "engine/math/Vector3.h"

namespace engine::camera {

enum class FollowUpdate { FixedUpdate, Update, LateUpdate };
KV_ENUM_NAMES(FollowUpdate, FixedUpdate, Update, LateUpdate)

class FollowTarget final : public Behaviour {
 public:
  KV_COMPONENT_TYPE(FollowTarget);

  Ref<Transform> target;      // nothing moves while empty
  Vector3 offset{0.0f, 0.0f, 0.0f};  // world units from the target, world axes
  bool followX = true;
  bool followY = true;
  bool followZ = true;
  // Seconds to close 99 % of the gap, per axis; 0 keeps the axis locked on the target.
  Vector3 smoothTime{0.0f, 0.0f, 0.0f};
  // Per axis, how far along the way from the parent's position (the world origin without a
  // parent) to the target plus offset the object goes: 1 all the way, 0.5 half way.
  Vector3 share{1.0f, 1.0f, 1.0f};
  FollowUpdate updateIn = FollowUpdate::FixedUpdate;

  // Moves `dt` seconds towards the target; the chosen step calls it.
  void Follow(float dt);
  // Jumps to the target plus offset on the followed axes.
  void Snap();

 private:
  Vector3 Desired(const Transform& followed) const;

 protected:
  void FixedUpdate() override;
  void Update() override;
  void LateUpdate() override;
};

}  // namespace engine::camera
