#pragma once
// A 4x4 float matrix, column-major: m[col * 4 + row], the layout OpenGL uploads as is. Matrices act
// on column vectors, so A * B applies B first. TRS(p, r, s) maps an object's local space into its
// parent: scale, then rotate, then translate.
//
// Projections (Perspective, Ortho) produce OpenGL clip space (x, y, z in -1..1 after the divide,
// depth -1 at near, 1 at far) for a view space that looks down -z, as OpenGL expects. The world
// is left-handed and cameras look down their +z, so the renderer's view matrix must flip z:
// view = Scale(1, 1, -1) * inverse(camera's TRS) — WorldToCameraMatrix builds exactly that.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

struct Matrix4x4 {
  float m[16] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};

  static constexpr Matrix4x4 zero() { return {}; }
  static constexpr Matrix4x4 identity() {
    Matrix4x4 r;
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
  }

  // Element access; row and col must be 0..3 (unchecked: this sits on hot paths).
  constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
  constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }

  // index 0..3; anything else throws engine::IndexOutOfRangeException.
  Vector4 GetColumn(int index) const;
  Vector4 GetRow(int index) const;
  void SetColumn(int index, Vector4 column);
  void SetRow(int index, Vector4 row);

  static Matrix4x4 Translate(Vector3 translation);
  static Matrix4x4 Rotate(Quaternion rotation);
  static Matrix4x4 Scale(Vector3 scale);
  static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);

  // Full transform with the perspective divide by w (w of 0 is left undivided).
  Vector3 MultiplyPoint(Vector3 point) const;
  // Affine transform: ignores the bottom row (faster; right for TRS matrices).
  constexpr Vector3 MultiplyPoint3x4(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
  }
  // Direction transform: the upper 3x3 only, no translation.
  constexpr Vector3 MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
  }

  // The inverse; the zero matrix when this one is singular.
  Matrix4x4 inverse() const;
  Matrix4x4 transpose() const;
  float determinant() const;
  bool isIdentity() const;

  // Translation part (column 3).
  constexpr Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
  // Scale as the lengths of the basis columns; x turns negative when the basis is mirrored. Lossy
  // for skewed matrices (a parent's non-uniform scale under a rotated child).
  Vector3 lossyScale() const;
  // The rotation part, from the directions of the forward and up columns (scale removed).
  Quaternion rotation() const;

  // Perspective projection: vertical field of view in degrees, aspect = width / height, near and
  // far clip distances (positive, near < far). OpenGL clip space, see the top of this file.
  static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
  // Orthographic projection of the view-space box left..right, bottom..top, near..far distances.
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear,
                         float zFar);
  // The object-to-world matrix of something at from looking at to (not a view matrix).
  static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up);
  // The view matrix for a camera at position with rotation: world to a view space looking down -z.
  static Matrix4x4 WorldToCameraMatrix(Vector3 position, Quaternion rotation);
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, Vector4 v);
// Exact comparison of all sixteen elements.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);

}  // namespace engine
