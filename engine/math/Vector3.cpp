#include "engine/math/Vector3.h"

#include <cmath>

#include "engine/core/Errors.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {
// Below this squared product of lengths an angle is meaningless.
constexpr float kAngleLengthEpsilon = 1e-15f;
// Below this length a vector has no usable direction.
constexpr float kDirectionEpsilon = 1e-5f;
}  // namespace

float& Vector3::operator[](int index) {
  switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    default: throw IndexOutOfRangeException("Invalid Vector3 index!");
  }
}

float Vector3::operator[](int index) const { return const_cast<Vector3&>(*this)[index]; }

Vector3 Vector3::normalized() const {
  const float m = magnitude();
  return m > kDirectionEpsilon ? *this / m : zero();
}

float Vector3::Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
  const Vector3 toTarget = target - current;
  const float sqrDistance = toTarget.sqrMagnitude();
  if (sqrDistance == 0.0f ||
      (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
    return target;
  }
  return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxDegreesDelta,
                               float maxMagnitudeDelta) {
  const float currentLength = current.magnitude();
  const float targetLength = target.magnitude();
  if (currentLength <= kDirectionEpsilon || targetLength <= kDirectionEpsilon) {
    return MoveTowards(current, target, maxMagnitudeDelta);
  }
  const Vector3 from = current / currentLength;
  const Vector3 to = target / targetLength;
  const float angle = Angle(from, to) * Mathf::Deg2Rad;
  // Turn in the plane of from and to; opposite vectors leave the plane free, so pick any
  // direction perpendicular to from.
  Vector3 side = to - from * Dot(from, to);
  if (side.sqrMagnitude() < 1e-12f) {
    side = Cross(from, std::fabs(from.y) < 0.9f ? up() : right());
  }
  side.Normalize();
  // A negative step turns away, but no further than straight away from target.
  const float step =
      Mathf::Clamp(maxDegreesDelta * Mathf::Deg2Rad, angle - Mathf::PI, angle);
  const float turned = angle == 0.0f ? 0.0f : step;
  const Vector3 direction = from * std::cos(turned) + side * std::sin(turned);
  const float length = Mathf::MoveTowards(currentLength, targetLength, maxMagnitudeDelta);
  return direction.normalized() * length;
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
  const float sqr = v.sqrMagnitude();
  if (sqr > maxLength * maxLength) return v / std::sqrt(sqr) * maxLength;
  return v;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
  const float sqr = onNormal.sqrMagnitude();
  if (sqr < kAngleLengthEpsilon) return zero();
  return onNormal * (Dot(v, onNormal) / sqr);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
  return v - Project(v, planeNormal);
}

float Vector3::Angle(Vector3 from, Vector3 to) {
  if (std::sqrt(from.sqrMagnitude() * to.sqrMagnitude()) < kAngleLengthEpsilon) return 0.0f;
  // atan2 of |cross| and dot stays accurate for nearly parallel vectors, where acos does not.
  return std::atan2(Cross(from, to).magnitude(), Dot(from, to)) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
  // See Mathf::SmoothDamp; the same spring on every axis with one speed limit on the length.
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const Vector3 originalTarget = target;
  const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
  target = current - change;
  const Vector3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  Vector3 output = target + (change + temp) * decay;
  if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
    output = originalTarget;
    velocity = zero();
  }
  return output;
}

bool Vector3::Approximately(Vector3 a, Vector3 b, float eps) {
  return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps &&
         std::fabs(a.z - b.z) <= eps;
}

}  // namespace engine
