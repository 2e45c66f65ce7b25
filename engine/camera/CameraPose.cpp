/*
 * Mixes two camera poses field by field and turns a damping time into the share of a gap to close
 * in one step.
 */
#include "engine/camera/CameraPose.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine::camera {

CameraPose CameraPose::Lerp(const CameraPose& a, const CameraPose& b, float t) {
  CameraPose pose;
  pose.position = Vector3::Lerp(a.position, b.position, t);
  pose.rotation = Quaternion::Slerp(a.rotation, b.rotation, t);
  pose.fieldOfView = Mathf::Lerp(a.fieldOfView, b.fieldOfView, t);
  pose.orthographicSize = Mathf::Lerp(a.orthographicSize, b.orthographicSize, t);
  return pose;
}

float DampFactor(float dampingSeconds, float dt) {
  if (dampingSeconds <= 0.0f) return 1.0f;
  if (dt <= 0.0f) return 0.0f;
  // ln(100): after `dampingSeconds` one hundredth of the gap is left.
  constexpr float kLn100 = 4.60517019f;
  // With 0.5 s damping, a 0.25 s step closes 0.9; two leave 0.1 * 0.1 = 0.01, the same as one 0.5
  // s step.
  return 1.0f - std::exp(-kLn100 * dt / dampingSeconds);
}

}  // namespace engine::camera
