/*
 * Checks the 4x4 matrix type against hand-derived numbers and against the quaternion and vector
 * operations it has to agree with. The object-space tests cover storage order, building a
 * transform from position, rotation and scale, taking it apart again, and inverting it. The
 * projection tests push view-space points through a matrix and compare the divided result with the
 * -1 to 1 cube. Most comparisons use an absolute tolerance per element, while exact equality is
 * kept for results that need no rounding.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"
#include "engine/core/Errors.h"
#include "engine/math/Matrix4x4.h"

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;
using engine::Vector4;
using mathtest::Near;
using mathtest::SameRotation;

namespace {

::testing::AssertionResult MatrixNear(const Matrix4x4& a, const Matrix4x4& b, float eps) {
  // The index in a failure message is the storage index, so element 12 means row 0, column 3.
  for (int i = 0; i < 16; ++i) {
    if (std::fabs(a.m[i] - b.m[i]) > eps) {
      return ::testing::AssertionFailure()
             << "element " << i << ": " << a.m[i] << " vs " << b.m[i];
    }
  }
  return ::testing::AssertionSuccess();
}

// Returns the homogeneous result before the divide, so a test can check w by itself; MultiplyPoint
// already divides by w.
Vector4 Clip(const Matrix4x4& projection, Vector3 viewPoint) {
  return projection * Vector4(viewPoint, 1.0f);
}

TEST(Matrix4x4, IsColumnMajorWithRowColAccess) {
  Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
  EXPECT_EQ(t.m[12], 1.0f);
  EXPECT_EQ(t.m[13], 2.0f);
  EXPECT_EQ(t.m[14], 3.0f);
  // Row comes first: (0, 3) reads m[0 + 3 * 4], the same element as m[12].
  EXPECT_EQ(t(0, 3), 1.0f);
  EXPECT_EQ(t.GetColumn(3), (Vector4{1, 2, 3, 1}));
  EXPECT_EQ(t.GetRow(1), (Vector4{0, 1, 0, 2}));
  t.SetRow(3, {0, 0, 0, 2});
  EXPECT_EQ(t.m[15], 2.0f);
  EXPECT_THROW(t.GetColumn(4), engine::IndexOutOfRangeException);
  EXPECT_EQ(Matrix4x4::identity().transpose(), Matrix4x4::identity());
  // SetRow replaced only the bottom row, so the x translation of 1 is still at (0, 3) and
  // transposing moves it to (3, 0).
  EXPECT_EQ(t.transpose()(3, 0), 1.0f);
}

TEST(Matrix4x4, TrsTransformsPointsAndVectorsAndInvertsBack) {
  const Vector3 position{3, -2, 5};
  const Quaternion rotation = Quaternion::Euler(20, 75, -40);
  const Vector3 scale{2, 0.5f, 3};
  const Matrix4x4 trs = Matrix4x4::TRS(position, rotation, scale);
  for (const Vector3 p : {Vector3{1, 2, 3}, Vector3{-4, 0, 0.5f}, Vector3::zero()}) {
    // Scale applies first, then rotation, then translation. MultiplyVector must give the same
    // result without the position, since directions do not translate.
    const Vector3 expected = rotation * Vector3::Scale(scale, p) + position;
    EXPECT_TRUE(Near(trs.MultiplyPoint3x4(p), expected, 1e-4f));
    EXPECT_TRUE(Near(trs.MultiplyPoint(p), expected, 1e-4f));
    EXPECT_TRUE(Near(trs.MultiplyVector(p), rotation * Vector3::Scale(scale, p), 1e-4f));
  }
  EXPECT_TRUE(MatrixNear(trs * trs.inverse(), Matrix4x4::identity(), 1e-5f));
  EXPECT_TRUE(MatrixNear(trs.inverse() * trs, Matrix4x4::identity(), 1e-5f));
  EXPECT_TRUE(Near(trs.inverse().MultiplyPoint3x4(trs.MultiplyPoint3x4({7, 8, 9})),
                   Vector3{7, 8, 9}, 1e-4f));
  // The determinant is the product of the scales, 2 * 0.5 * 3 = 3; rotation contributes a factor
  // of 1 and translation nothing.
  EXPECT_NEAR(trs.determinant(), 3.0f, 1e-5f);
  // The product applies the right-hand matrix first.
  const Matrix4x4 composed = Matrix4x4::Translate(position) * Matrix4x4::Rotate(rotation) *
                             Matrix4x4::Scale(scale);
  EXPECT_TRUE(MatrixNear(composed, trs, 1e-6f));
}

TEST(Matrix4x4, DecomposesBackIntoPositionRotationScale) {
  const Quaternion rotation = Quaternion::Euler(-30, 140, 10);
  const Matrix4x4 trs = Matrix4x4::TRS({1, 2, 3}, rotation, {2, 3, 4});
  EXPECT_EQ(trs.GetPosition(), (Vector3{1, 2, 3}));
  EXPECT_TRUE(Near(trs.lossyScale(), Vector3{2, 3, 4}, 1e-5f));
  EXPECT_TRUE(SameRotation(trs.rotation(), rotation));
  // A mirrored matrix reports the mirror on x and still rebuilds the same matrix.
  const Matrix4x4 mirrored = Matrix4x4::TRS({0, 0, 0}, rotation, {1, 1, -2});
  // A matrix does not record which axis was mirrored, so scale and rotation may differ from the
  // inputs. Here z = -2 comes back as a negative x scale with a compensating rotation, and only
  // the rebuilt matrix can be compared.
  const Matrix4x4 rebuilt =
      Matrix4x4::TRS(mirrored.GetPosition(), mirrored.rotation(), mirrored.lossyScale());
  EXPECT_LT(mirrored.lossyScale().x, 0.0f);
  EXPECT_TRUE(MatrixNear(rebuilt, mirrored, 1e-5f));
}

TEST(Matrix4x4, SingularMatrixInvertsToZero) {
  const Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
  EXPECT_EQ(flat.determinant(), 0.0f);
  // A zero determinant yields the zero matrix, not an exception, so callers can detect the failure
  // by comparing with zero().
  EXPECT_EQ(flat.inverse(), Matrix4x4::zero());
}

TEST(Matrix4x4Projection, PerspectiveMapsNearAndFarToMinusOneAndOne) {
  const float zNear = 0.3f;
  const float zFar = 100.0f;
  const Matrix4x4 p = Matrix4x4::Perspective(60.0f, 16.0f / 9.0f, zNear, zFar);
  // OpenGL view space looks down -z.
  const Vector4 nearClip = Clip(p, {0, 0, -zNear});
  const Vector4 farClip = Clip(p, {0, 0, -zFar});
  EXPECT_NEAR(nearClip.z / nearClip.w, -1.0f, 1e-5f);
  EXPECT_NEAR(farClip.z / farClip.w, 1.0f, 1e-4f);
  // Clip w is the distance in front of the camera, that is -z in view space.
  EXPECT_NEAR(nearClip.w, zNear, 1e-6f);
  // The top edge of the 60 degree field of view lands on y = 1; the side on x = 1 after aspect.
  const float d = 10.0f;
  // The field of view is vertical, so half of it, 30 degrees, gives 10 * tan(30) = 5.774 at
  // distance 10; the side edge is 16/9 of that, about 10.26.
  const float halfHeight = d * std::tan(30.0f * 3.14159265f / 180.0f);
  const Vector3 top = p.MultiplyPoint({0, halfHeight, -d});
  const Vector3 side = p.MultiplyPoint({halfHeight * 16.0f / 9.0f, 0, -d});
  EXPECT_NEAR(top.y, 1.0f, 1e-5f);
  EXPECT_NEAR(side.x, 1.0f, 1e-5f);
}

TEST(Matrix4x4Projection, OrthoMapsTheBoxOntoTheCube) {
  const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 6, 1, 11);
  EXPECT_TRUE(Near(o.MultiplyPoint({-4, -2, -1}), Vector3{-1, -1, -1}));
  EXPECT_TRUE(Near(o.MultiplyPoint({4, 6, -11}), Vector3{1, 1, 1}));
  // Near and far are distances along -z, so the box centre is x = 0, y = (-2 + 6) / 2 = 2, z = -(1
  // + 11) / 2 = -6.
  EXPECT_TRUE(Near(o.MultiplyPoint({0, 2, -6}), Vector3{0, 0, 0}));
}

TEST(Matrix4x4Projection, CameraViewFlipsZWithoutMirroringX) {
  // A camera at (0, 5, -10) turned to look along world +x: its right is world -z.
  const Vector3 eye{0, 5, -10};
  const Quaternion look = Quaternion::Euler(0, 90, 0);
  const Matrix4x4 view = Matrix4x4::WorldToCameraMatrix(eye, look);
  const Matrix4x4 proj = Matrix4x4::Perspective(60.0f, 1.0f, 0.5f, 50.0f);
  const Matrix4x4 viewProj = proj * view;
  // The inverse takes world into camera space first; the z flip stands on the left so that it
  // applies last and turns forward into -z.
  EXPECT_TRUE(MatrixNear(view, Matrix4x4::Scale({1, 1, -1}) *
                                   Matrix4x4::TRS(eye, look, Vector3::one()).inverse(),
                         1e-5f));
  // Forward is world +x here, so offsets of 0.5 and 50 along x lie exactly on the near and far
  // planes.
  EXPECT_NEAR(viewProj.MultiplyPoint(eye + Vector3{0.5f, 0, 0}).z, -1.0f, 1e-4f);
  EXPECT_NEAR(viewProj.MultiplyPoint(eye + Vector3{50, 0, 0}).z, 1.0f, 1e-4f);
  // Something to the camera's right appears on the right of the screen, above appears above.
  EXPECT_GT(viewProj.MultiplyPoint(eye + Vector3{10, 0, -1}).x, 0.0f);
  EXPECT_GT(viewProj.MultiplyPoint(eye + Vector3{10, 1, 0}).y, 0.0f);
}

TEST(Matrix4x4, LookAtIsAnObjectMatrixFacingTheTarget) {
  const Matrix4x4 m = Matrix4x4::LookAt({1, 1, 1}, {1, 1, 5}, Vector3::up());
  // Looking along +z needs no rotation, so only the translation to the eye remains. Unlike the
  // view matrix, this one is neither inverted nor flipped in z.
  EXPECT_TRUE(MatrixNear(m, Matrix4x4::Translate({1, 1, 1}), 1e-6f));
  const Matrix4x4 turned = Matrix4x4::LookAt({0, 0, 0}, {-3, 0, 0}, Vector3::up());
  EXPECT_TRUE(Near(turned.MultiplyVector(Vector3::forward()), Vector3::left()));
}

}  // namespace
