#pragma once
// Where a camera stands and what its lens shows; virtual cameras produce one, blends mix two.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine::camera {

struct CameraPose {
  Vector3 position;
  Quaternion rotation = Quaternion::identity();
  float fieldOfView = 60.0f;      // vertical degrees
  float orthographicSize = 5.0f;  // half the view's height in world units

  // `t` in [0, 1]: positions and lenses linearly, rotations along the shortest arc.
  static CameraPose Lerp(const CameraPose& a, const CameraPose& b, float t);
};

// The share of a remaining gap closed over `dt` seconds when `dampingSeconds` close 99 % of it
// (frame-rate independent); 1 (rigid) for no damping.
float DampFactor(float dampingSeconds, float dt);

}  // namespace engine::camera
