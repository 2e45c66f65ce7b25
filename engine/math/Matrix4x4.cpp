/*
 * Builds, combines and inverts the transforms that place objects and cameras. TRS is the common
 * base: Rotate and LookAt go through it, and WorldToCameraMatrix starts from Rotate. The
 * determinant and the inverse share one set of 2x2 minors computed in double. Default-constructed
 * matrices are all zero, so the builders write just the nonzero elements. The methods keep no
 * state beyond the sixteen floats.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

#include "engine/core/Errors.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {

// Runs before m is touched: a bad index could otherwise silently hit another row or column, or
// leave the array.
void CheckIndex(int index, const char* message) {
  if (index < 0 || index > 3) throw IndexOutOfRangeException(message);
}

// The 2x2 minors of rows 0-1 (s) and rows 2-3 (c) shared by the determinant and the inverse.
struct Minors {
  // Entries 0 to 5 of both arrays stand for the column pairs 01, 02, 03, 12, 13 and 23.
  double s[6];
  double c[6];
  double det;
};

Minors ComputeMinors(const Matrix4x4& a) {
  // Widening first makes each product of two elements exact, so rounding starts at the
  // subtraction.
  auto e = [&a](int row, int col) { return static_cast<double>(a(row, col)); };
  Minors r{};
  r.s[0] = e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1);
  r.s[1] = e(0, 0) * e(1, 2) - e(1, 0) * e(0, 2);
  r.s[2] = e(0, 0) * e(1, 3) - e(1, 0) * e(0, 3);
  r.s[3] = e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2);
  r.s[4] = e(0, 1) * e(1, 3) - e(1, 1) * e(0, 3);
  r.s[5] = e(0, 2) * e(1, 3) - e(1, 2) * e(0, 3);
  r.c[5] = e(2, 2) * e(3, 3) - e(3, 2) * e(2, 3);
  r.c[4] = e(2, 1) * e(3, 3) - e(3, 1) * e(2, 3);
  r.c[3] = e(2, 1) * e(3, 2) - e(3, 1) * e(2, 2);
  r.c[2] = e(2, 0) * e(3, 3) - e(3, 0) * e(2, 3);
  r.c[1] = e(2, 0) * e(3, 2) - e(3, 0) * e(2, 2);
  r.c[0] = e(2, 0) * e(3, 1) - e(3, 0) * e(2, 1);
  // Laplace expansion by row pairs: each s meets the c of the two remaining columns, which is why
  // the indices in every product add up to 5.
  r.det = r.s[0] * r.c[5] - r.s[1] * r.c[4] + r.s[2] * r.c[3] + r.s[3] * r.c[2] -
          r.s[4] * r.c[1] + r.s[5] * r.c[0];
  return r;
}

}  // namespace

Vector4 Matrix4x4::GetColumn(int index) const {
  CheckIndex(index, "Invalid column index!");
  return {m[index * 4], m[index * 4 + 1], m[index * 4 + 2], m[index * 4 + 3]};
}

Vector4 Matrix4x4::GetRow(int index) const {
  CheckIndex(index, "Invalid row index!");
  // Elements of a row lie four apart: row 1 is m[1], m[5], m[9], m[13].
  return {m[index], m[4 + index], m[8 + index], m[12 + index]};
}

void Matrix4x4::SetColumn(int index, Vector4 column) {
  CheckIndex(index, "Invalid column index!");
  m[index * 4] = column.x;
  m[index * 4 + 1] = column.y;
  m[index * 4 + 2] = column.z;
  m[index * 4 + 3] = column.w;
}

void Matrix4x4::SetRow(int index, Vector4 row) {
  CheckIndex(index, "Invalid row index!");
  m[index] = row.x;
  m[4 + index] = row.y;
  m[8 + index] = row.z;
  m[12 + index] = row.w;
}

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
  Matrix4x4 r = identity();
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) { return TRS(Vector3::zero(), q, Vector3::one()); }

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
  Matrix4x4 r;
  r.m[0] = s.x;
  r.m[5] = s.y;
  r.m[10] = s.z;
  r.m[15] = 1.0f;
  return r;
}

// Expects a unit quaternion; nothing here normalises it. Each scale factor multiplies a whole
// column, which makes scaling happen before rotation. For 90 degrees about y, yy and wy are both
// 0.5, so m[8] is 1 and m[10] is 0: local +z ends up along +x.
Matrix4x4 Matrix4x4::TRS(Vector3 p, Quaternion q, Vector3 s) {
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  Matrix4x4 r;
  r.m[0] = (1.0f - 2.0f * (yy + zz)) * s.x;
  r.m[1] = 2.0f * (xy + wz) * s.x;
  r.m[2] = 2.0f * (xz - wy) * s.x;
  r.m[4] = 2.0f * (xy - wz) * s.y;
  r.m[5] = (1.0f - 2.0f * (xx + zz)) * s.y;
  r.m[6] = 2.0f * (yz + wx) * s.y;
  r.m[8] = 2.0f * (xz + wy) * s.z;
  r.m[9] = 2.0f * (yz - wx) * s.z;
  r.m[10] = (1.0f - 2.0f * (xx + yy)) * s.z;
  r.m[12] = p.x;
  r.m[13] = p.y;
  r.m[14] = p.z;
  r.m[15] = 1.0f;
  return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  const Vector3 v = MultiplyPoint3x4(p);
  // For TRS matrices this is 1 and the divide changes nothing; for Perspective it is -p.z.
  const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
  return w != 0.0f ? v / w : v;
}

Matrix4x4 Matrix4x4::inverse() const {
  const Minors k = ComputeMinors(*this);
  // Just an exact zero or a non-finite determinant counts as singular; a nearly singular matrix is
  // still inverted. The test uses the double: a uniform scale of 1e-16 has determinant 1e-48,
  // which determinant() rounds to 0 as a float, yet it inverts here.
  if (k.det == 0.0 || !std::isfinite(k.det)) return zero();
  const double inv = 1.0 / k.det;
  auto e = [this](int row, int col) { return static_cast<double>((*this)(row, col)); };
  const double* s = k.s;
  const double* c = k.c;
  // The adjugate, that is the cofactors already transposed. The first two columns take their
  // minors from c and the last two from s, so a change to the pair order in ComputeMinors must be
  // carried through here.
  const double b[4][4] = {
      {e(1, 1) * c[5] - e(1, 2) * c[4] + e(1, 3) * c[3],
       -e(0, 1) * c[5] + e(0, 2) * c[4] - e(0, 3) * c[3],
       e(3, 1) * s[5] - e(3, 2) * s[4] + e(3, 3) * s[3],
       -e(2, 1) * s[5] + e(2, 2) * s[4] - e(2, 3) * s[3]},
      {-e(1, 0) * c[5] + e(1, 2) * c[2] - e(1, 3) * c[1],
       e(0, 0) * c[5] - e(0, 2) * c[2] + e(0, 3) * c[1],
       -e(3, 0) * s[5] + e(3, 2) * s[2] - e(3, 3) * s[1],
       e(2, 0) * s[5] - e(2, 2) * s[2] + e(2, 3) * s[1]},
      {e(1, 0) * c[4] - e(1, 1) * c[2] + e(1, 3) * c[0],
       -e(0, 0) * c[4] + e(0, 1) * c[2] - e(0, 3) * c[0],
       e(3, 0) * s[4] - e(3, 1) * s[2] + e(3, 3) * s[0],
       -e(2, 0) * s[4] + e(2, 1) * s[2] - e(2, 3) * s[0]},
      {-e(1, 0) * c[3] + e(1, 1) * c[1] - e(1, 2) * c[0],
       e(0, 0) * c[3] - e(0, 1) * c[1] + e(0, 2) * c[0],
       -e(3, 0) * s[3] + e(3, 1) * s[1] - e(3, 2) * s[0],
       e(2, 0) * s[3] - e(2, 1) * s[1] + e(2, 2) * s[0]},
  };
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) r(row, col) = static_cast<float>(b[row][col] * inv);
  }
  return r;
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) r(row, col) = (*this)(col, row);
  }
  return r;
}

float Matrix4x4::determinant() const { return static_cast<float>(ComputeMinors(*this).det); }

bool Matrix4x4::isIdentity() const { return *this == identity(); }

Vector3 Matrix4x4::lossyScale() const {
  const Vector3 c0{m[0], m[1], m[2]};
  const Vector3 c1{m[4], m[5], m[6]};
  const Vector3 c2{m[8], m[9], m[10]};
  // Column lengths lose the sign, and the triple product tells just whether the basis is mirrored,
  // not along which axis. Scale(1, -2, 3) therefore reports (-1, 2, 3), and two negative factors
  // report as all positive.
  const float mirrored = Vector3::Dot(Vector3::Cross(c0, c1), c2) < 0.0f ? -1.0f : 1.0f;
  return {c0.magnitude() * mirrored, c1.magnitude(), c2.magnitude()};
}

Quaternion Matrix4x4::rotation() const {
  // The x column is not consulted, so mirroring along x leaves no trace in the result.
  return Quaternion::LookRotation({m[8], m[9], m[10]}, {m[4], m[5], m[6]});
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
  const float f = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
  // Negative for near < far. With near 1 and far 3 the depth terms are -2 and -3: z = -1 gives -1
  // / 1 = -1, and z = -3 gives 3 / 3 = 1.
  const float depth = zNear - zFar;
  Matrix4x4 r;
  r(0, 0) = f / aspect;
  r(1, 1) = f;
  r(2, 2) = (zFar + zNear) / depth;
  r(2, 3) = 2.0f * zFar * zNear / depth;
  r(3, 2) = -1.0f;
  return r;
}

// Opposite bounds must differ, as each difference is a divisor. With left 0 and right 800 the x
// terms are 0.0025 and -1, taking 0 to -1 and 800 to 1.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
  Matrix4x4 r;
  r(0, 0) = 2.0f / (right - left);
  r(1, 1) = 2.0f / (top - bottom);
  r(2, 2) = -2.0f / (zFar - zNear);
  r(0, 3) = -(right + left) / (right - left);
  r(1, 3) = -(top + bottom) / (top - bottom);
  r(2, 3) = -(zFar + zNear) / (zFar - zNear);
  r(3, 3) = 1.0f;
  return r;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
  return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

Matrix4x4 Matrix4x4::WorldToCameraMatrix(Vector3 position, Quaternion rotation) {
  // The inverse of a rigid transform is the transposed rotation and the rotated-back position;
  // then row 2 is negated so the camera's +z forward becomes the -z that OpenGL looks down.
  const Matrix4x4 world = Rotate(rotation);
  Matrix4x4 r = identity();
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) r(row, col) = world(col, row);
  }
  // Column 3 is still unset here, and MultiplyVector ignores it anyway.
  const Vector3 t = r.MultiplyVector(position);
  r(0, 3) = -t.x;
  r(1, 3) = -t.y;
  r(2, 3) = -t.z;
  // Includes column 3, so the translation flips too. An unrotated camera at z = -10 gets r(2, 3) =
  // 10, then -10, which puts the world origin at view z -10, in front of it.
  for (int col = 0; col < 4; ++col) r(2, col) = -r(2, col);
  return r;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) {
      r(row, col) = a(row, 0) * b(0, col) + a(row, 1) * b(1, col) + a(row, 2) * b(2, col) +
                    a(row, 3) * b(3, col);
    }
  }
  return r;
}

// Keeps w and does not divide by it, unlike MultiplyPoint.
Vector4 operator*(const Matrix4x4& a, Vector4 v) {
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
          a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
          a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

// Float comparison, not bitwise: 0.0 equals -0.0, and a matrix holding a NaN is unequal even to
// itself. isIdentity relies on this, so the slightest rounding error makes it false.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  for (int i = 0; i < 16; ++i) {
    if (a.m[i] != b.m[i]) return false;
  }
  return true;
}

}  // namespace engine
