/*
 * Implements the Vector2 operations that need square roots, trigonometry or an index check. No
 * state is kept here between calls: SmoothDamp carries its motion from step to step in the
 * caller's velocity. SignedAngle builds on Angle, and the spring limits its pull through
 * ClampMagnitude.
 */
#include "engine/math/Vector2.h"

#include <cmath>

#include "engine/core/Errors.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {
// Below this squared product of lengths an angle is meaningless.
constexpr float kAngleLengthEpsilon = 1e-15f;
}  // namespace

float& Vector2::operator[](int index) {
  switch (index) {
    case 0: return x;
    case 1: return y;
    default: throw IndexOutOfRangeException("Invalid Vector2 index!");
  }
}

// The cast is sound because the other overload only reads; sharing it keeps one bounds check.
float Vector2::operator[](int index) const { return const_cast<Vector2&>(*this)[index]; }

Vector2 Vector2::normalized() const {
  const float m = magnitude();
  return m > 1e-5f ? *this / m : zero();
}

float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
  const Vector2 toTarget = target - current;
  const float sqrDistance = toTarget.sqrMagnitude();
  // Zero distance must return early, as the step below divides by it. Squaring loses the sign, so
  // without the >= 0 test a delta of -3 at distance 2 would snap to target (9 >= 4) instead of
  // moving away.
  if (sqrDistance == 0.0f ||
      (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
    return target;
  }
  return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
  const float sqr = v.sqrMagnitude();
  // The strict > also keeps a zero vector with maxLength 0 away from the division.
  if (sqr > maxLength * maxLength) return v / std::sqrt(sqr) * maxLength;
  return v;
}

float Vector2::Angle(Vector2 from, Vector2 to) {
  if (std::sqrt(from.sqrMagnitude() * to.sqrMagnitude()) < kAngleLengthEpsilon) return 0.0f;
  // atan2 of |cross| and dot stays accurate for nearly parallel vectors, where acos does not.
  const float cross = from.x * to.y - from.y * to.x;
  return std::atan2(std::fabs(cross), Dot(from, to)) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
  const float cross = from.x * to.y - from.y * to.x;
  return Angle(from, to) * Mathf::Sign(cross);
}

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
  // See Mathf::SmoothDamp; the same spring on both axes with one speed limit on the length.
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Approximates exp(-x): smoothTime 0.5 and deltaTime 0.25 give x = 1 and decay 1 / 2.715, about
  // 0.368.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const Vector2 originalTarget = target;
  const Vector2 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
  // When change was clamped, the spring aims at this nearer point instead of the real target.
  target = current - change;
  const Vector2 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  Vector2 output = target + (change + temp) * decay;
  // A positive dot means output went past the real target, so land on it and stop.
  if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
    output = originalTarget;
    velocity = zero();
  }
  return output;
}

bool Vector2::Approximately(Vector2 a, Vector2 b, float eps) {
  return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps;
}

}  // namespace engine
