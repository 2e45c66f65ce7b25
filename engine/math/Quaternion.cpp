#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

// Two unit quaternions this close (|dot| above it) are the same rotation for every practical use.
constexpr float kSameRotationDot = 1.0f - 1e-6f;

Quaternion Negated(Quaternion q) { return {-q.x, -q.y, -q.z, -q.w}; }

// The rotation whose basis columns are right, up and forward (orthonormal).
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
  // Shepperd's method: divide by the largest of the four candidates for accuracy.
  const float m00 = r.x, m10 = r.y, m20 = r.z;
  const float m01 = u.x, m11 = u.y, m21 = u.z;
  const float m02 = f.x, m12 = f.y, m22 = f.z;
  const float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return Quaternion::Normalize(q);
}

// Wraps degrees into [0, 360).
float WrapDegrees(double degrees) {
  double wrapped = std::fmod(degrees, 360.0);
  if (wrapped < 0.0) wrapped += 360.0;
  float result = static_cast<float>(wrapped);
  // A tiny negative angle wraps to just below 360, which can round up to 360 itself.
  if (result >= 360.0f) result = 0.0f;
  return result;
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
  return AngleAxis(y, Vector3::up()) * AngleAxis(x, Vector3::right()) *
         AngleAxis(z, Vector3::forward());
}

Vector3 Quaternion::eulerAngles() const {
  const Quaternion q = normalized();
  const double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
  // With R = Ry * Rx * Rz: R12 = -sin(x), R02 / R22 = tan(y), R10 / R11 = tan(z).
  const double r12 = 2.0 * (qy * qz - qw * qx);
  const double sinX = std::clamp(-r12, -1.0, 1.0);
  double ex, ey, ez;
  if (std::fabs(sinX) < 0.9999995) {
    ex = std::asin(sinX);
    ey = std::atan2(2.0 * (qx * qz + qw * qy), 1.0 - 2.0 * (qx * qx + qy * qy));
    ez = std::atan2(2.0 * (qx * qy + qw * qz), 1.0 - 2.0 * (qx * qx + qz * qz));
  } else {
    // Looking straight up or down: y and z turn about the same axis, so give it all to y.
    ex = sinX > 0.0 ? Mathf::PI / 2.0 : -Mathf::PI / 2.0;
    ey = std::atan2(-2.0 * (qx * qz - qw * qy), 1.0 - 2.0 * (qy * qy + qz * qz));
    ez = 0.0;
  }
  constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;
  return {WrapDegrees(ex * kRad2Deg), WrapDegrees(ey * kRad2Deg), WrapDegrees(ez * kRad2Deg)};
}

Quaternion Quaternion::AngleAxis(float angleDegrees, Vector3 axis) {
  const float length = axis.magnitude();
  if (length < 1e-6f) return identity();
  const double half = static_cast<double>(angleDegrees) * (3.14159265358979323846 / 360.0);
  const float s = static_cast<float>(std::sin(half)) / length;
  return {axis.x * s, axis.y * s, axis.z * s, static_cast<float>(std::cos(half))};
}

void Quaternion::ToAngleAxis(float& angleDegrees, Vector3& axis) const {
  const Quaternion q = normalized();
  const float vectorLength = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
  // atan2 keeps small angles accurate, where acos(w) does not; the result lies in 0..360.
  angleDegrees = 2.0f * std::atan2(vectorLength, q.w) * Mathf::Rad2Deg;
  axis = vectorLength > 1e-7f ? Vector3{q.x, q.y, q.z} / vectorLength : Vector3::right();
}

Quaternion Quaternion::Inverse(Quaternion q) {
  const float sqr = Dot(q, q);
  if (sqr == 0.0f) return identity();
  return {-q.x / sqr, -q.y / sqr, -q.z / sqr, q.w / sqr};
}

Quaternion Quaternion::Normalize(Quaternion q) {
  const float length = std::sqrt(Dot(q, q));
  if (length < 1e-6f) return identity();
  return {q.x / length, q.y / length, q.z / length, q.w / length};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // The angle of the rotation from a to b, via atan2 so tiny differences stay accurate.
  const Quaternion d = Inverse(a.normalized()) * b.normalized();
  const float vectorLength = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  return 2.0f * std::atan2(vectorLength, std::fabs(d.w)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float cosTheta = Dot(a, b);
  if (cosTheta < 0.0f) {
    b = Negated(b);
    cosTheta = -cosTheta;
  }
  if (cosTheta > 0.9995f) {
    // Nearly the same: sin(theta) is too small to divide by, and a straight line is exact enough.
    return LerpUnclamped(a, b, t);
  }
  const float theta = std::acos(cosTheta);
  const float sinTheta = std::sin(theta);
  const float wa = std::sin((1.0f - t) * theta) / sinTheta;
  const float wb = std::sin(t * theta) / sinTheta;
  return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                    a.w * wa + b.w * wb});
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
  if (Dot(a, b) < 0.0f) b = Negated(b);
  return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  const Vector3 f = forward.normalized();
  if (f == Vector3::zero()) return identity();
  Vector3 r = Vector3::Cross(up, f);
  if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward(), f);
  r.Normalize();
  const Vector3 u = Vector3::Cross(f, r);
  return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  const Vector3 f = from.normalized();
  const Vector3 t = to.normalized();
  if (f == Vector3::zero() || t == Vector3::zero()) return identity();
  const float d = Vector3::Dot(f, t);
  if (d >= kSameRotationDot) return identity();
  if (d <= -kSameRotationDot) {
    // Opposite: any axis perpendicular to from works; take one that is not parallel to it.
    Vector3 axis = Vector3::Cross(f, Vector3::right());
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(f, Vector3::up());
    return AngleAxis(180.0f, axis);
  }
  const Vector3 c = Vector3::Cross(f, t);
  return Normalize({c.x, c.y, c.z, 1.0f + d});
}

bool operator==(Quaternion a, Quaternion b) {
  return std::fabs(Quaternion::Dot(a, b)) > kSameRotationDot;
}

}  // namespace engine
