#pragma once
// Unit quaternions for rotations in the left-handed world (x right, y up, z forward). Angles at
// this API are degrees. a * b applies b first, then a; q * v rotates the vector v.
// Euler angles apply z (roll about forward) first, then x (pitch about right), then y (yaw about
// up): Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
// A positive angle turns clockwise seen from the tip of the axis: AngleAxis(90, up) * forward
// is right, AngleAxis(-90, right) * forward is up.
#include "engine/math/Vector3.h"

namespace engine {

// Default-constructed it is the identity rotation, not the zero quaternion.
struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

  // Degrees, applied z, then x, then y (see the top of this file).
  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  // The Euler angles (degrees) of this rotation, each in [0, 360); pitch x lies in [0, 90] or
  // [270, 360). Looking straight up or down (gimbal lock) puts all the roll into y and gives z 0.
  Vector3 eulerAngles() const;

  // Rotation by angle degrees about axis (need not be unit); identity for a zero axis.
  static Quaternion AngleAxis(float angleDegrees, Vector3 axis);
  // The angle in degrees (0..360) and unit axis of this rotation; the axis is right for identity.
  void ToAngleAxis(float& angleDegrees, Vector3& axis) const;

  static constexpr float Dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // The opposite rotation (conjugate over squared length, so non-unit input works too);
  // identity for a zero quaternion.
  static Quaternion Inverse(Quaternion q);
  // Unit length copy; identity for a (nearly) zero quaternion.
  static Quaternion Normalize(Quaternion q);
  Quaternion normalized() const { return Normalize(*this); }
  void Normalize() { *this = Normalize(*this); }

  // Angle in degrees (0..180) between two rotations.
  static float Angle(Quaternion a, Quaternion b);
  // Spherical interpolation along the shorter arc; t clamped to [0, 1].
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  // Normalised linear interpolation along the shorter arc (cheaper, non-uniform speed); t clamped.
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
  // Turns from toward to by at most maxDegreesDelta (negative turns away), never past to.
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
  // Rotation whose forward axis points along forward and whose up axis is as close to up as
  // possible. Identity for a zero forward; when forward is parallel to up the result is the
  // shortest turn of forward() onto forward.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
  // Shortest rotation turning direction from onto direction to (neither needs to be unit).
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
};

constexpr Quaternion operator*(Quaternion a, Quaternion b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v by the unit quaternion q.
constexpr Vector3 operator*(Quaternion q, Vector3 v) {
  // v' = v + 2w (u x v) + 2 u x (u x v), with u the vector part: fewer operations than q v q*.
  const Vector3 u{q.x, q.y, q.z};
  const Vector3 t = 2.0f * Vector3::Cross(u, v);
  return v + q.w * t + Vector3::Cross(u, t);
}

// The same rotation within a tiny tolerance (q and -q are the same rotation).
bool operator==(Quaternion a, Quaternion b);

}  // namespace engine
