/*
 * Checks the triangle meshes that BuildMesh makes from a MeshShape, looking only at the returned
 * vertices, indices and bounds, so no engine or renderer has to run. The closed shapes share one
 * table and are judged by signed volume, unit normals and bounds. The plane encloses no volume, so
 * its facing has a test of its own. The last test covers Canonical(), which gives equal results
 * for shapes that differ only in fields their type does not use.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/render/Mesh.h"

using engine::Vector3;
using engine::render::BuildMesh;
using engine::render::MeshData;
using engine::render::MeshShape;
using engine::render::PrimitiveType;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Divergence theorem: positive only when every triangle winds the engine's way (clockwise seen
// from outside, Cross(b - a, c - a) pointing out), and close to the true volume only when the
// surface is closed and where it should be.
float SignedVolume(const MeshData& mesh) {
  // Summed in double because the signed terms partly cancel, and float rounding would build up
  // over many small triangles.
  double v = 0;
  for (size_t i = 0; i < mesh.indices.size(); i += 3) {
    const Vector3 a = mesh.vertices[mesh.indices[i]].position;
    const Vector3 b = mesh.vertices[mesh.indices[i + 1]].position;
    const Vector3 c = mesh.vertices[mesh.indices[i + 2]].position;
    // One sixth of the triple product is the signed volume of the tetrahedron from the origin to
    // the triangle. Over a closed surface the parts outside the shape cancel, so the origin may
    // lie anywhere.
    v += Vector3::Dot(a, Vector3::Cross(b, c)) / 6.0;
  }
  return static_cast<float>(v);
}

TEST(Mesh, ClosedPrimitivesWindOutwardsWithTheRightVolumeAndBounds) {
  struct Case {
    const char* name;
    MeshShape shape;
    float volume;
    float relativeTolerance;  // faceted curves hold a little less than the true shape
  };
  const float r = 0.1f;
  // Volumes follow from the full extents in size. The capsule {1, 3, 1} has radius 0.5 and a
  // height of 3 that includes both caps, which leaves a cylinder of length 2 plus one sphere of
  // volume pi / 6. The torus has outer radius 1 and tube radius 0.25, so its ring radius is 0.75.
  const Case cases[] = {
      {"box", MeshShape::Box({2, 1, 0.5f}), 1.0f, 1e-5f},
      {"rounded box", MeshShape::RoundedBox({1.4f, 0.3f, 1.0f}, r),
       // core, face slabs, quarter-cylinder edges, corner sphere eighths
       1.2f * 0.1f * 0.8f + 2 * r * (1.2f * 0.1f + 0.1f * 0.8f + 1.2f * 0.8f) + kPi * r * r * (1.2f + 0.1f + 0.8f) +
           4.0f / 3.0f * kPi * r * r * r,
       0.01f},
      {"cylinder", MeshShape::Of(PrimitiveType::Cylinder, {1, 2, 1}), kPi * 0.25f * 2, 0.02f},
      {"sphere", MeshShape::Of(PrimitiveType::Sphere, {2, 2, 2}), 4.0f / 3.0f * kPi, 0.03f},
      {"capsule", MeshShape::Of(PrimitiveType::Capsule, {1, 3, 1}), kPi * 0.25f * 2 + kPi / 6, 0.03f},
      {"cone", MeshShape::Of(PrimitiveType::Cone, {1, 1, 1}), kPi * 0.25f / 3, 0.03f},
      {"torus", MeshShape{PrimitiveType::Torus, {2, 1, 1}, 0.25f, 32}, 2 * kPi * kPi * 0.75f * 0.25f * 0.25f, 0.05f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MeshData mesh = BuildMesh(c.shape);
    ASSERT_FALSE(mesh.indices.empty());
    const float volume = SignedVolume(mesh);
    EXPECT_GT(volume, 0.0f);
    EXPECT_NEAR(volume, c.volume, c.volume * c.relativeTolerance);
    for (const auto& v : mesh.vertices) EXPECT_NEAR(v.normal.magnitude(), 1.0f, 1e-4f);
    // A torus takes its height from the tube, 2 * 0.25 = 0.5, and not from size.y, which is 1
    // here.
    const Vector3 expectedSize = c.shape.type == PrimitiveType::Torus ? Vector3{2, 0.5f, 2} : c.shape.size;
    EXPECT_TRUE(Vector3::Approximately(mesh.bounds.size(), expectedSize, 0.02f))
        << mesh.bounds.size().x << " " << mesh.bounds.size().y << " " << mesh.bounds.size().z;
    EXPECT_TRUE(Vector3::Approximately(mesh.bounds.center, Vector3::zero(), 1e-4f));
  }
}

TEST(Mesh, PlaneFacesUp) {
  const MeshData plane = BuildMesh(MeshShape::Of(PrimitiveType::Plane, {8, 1, 30}));
  ASSERT_EQ(plane.indices.size(), 6u);
  for (size_t i = 0; i < plane.indices.size(); i += 3) {
    const Vector3 a = plane.vertices[plane.indices[i]].position;
    const Vector3 b = plane.vertices[plane.indices[i + 1]].position;
    const Vector3 c = plane.vertices[plane.indices[i + 2]].position;
    EXPECT_GT(Vector3::Cross(b - a, c - a).y, 0.0f);
  }
  // The y size of 1 must not reach the bounds: a plane is flat.
  EXPECT_TRUE(Vector3::Approximately(plane.bounds.size(), {8, 0, 30}));
}

TEST(Mesh, ShapesThatDrawAlikeShareOneCanonicalForm) {
  MeshShape box = MeshShape::Box();
  MeshShape boxWithRadius = box;
  boxWithRadius.radius = 0.4f;
  boxWithRadius.segments = 7;
  EXPECT_EQ(box.Canonical(), boxWithRadius.Canonical());

  MeshShape plane = MeshShape::Of(PrimitiveType::Plane, {8, 0.3f, 30});
  EXPECT_EQ(plane.Canonical(), MeshShape::Of(PrimitiveType::Plane, {8, 5, 30}).Canonical());

  MeshShape rounded = MeshShape::RoundedBox({1, 1, 1}, 0.1f);
  MeshShape rounder = MeshShape::RoundedBox({1, 1, 1}, 0.2f);
  EXPECT_FALSE(rounded.Canonical() == rounder.Canonical());

  MeshShape wild = MeshShape::Of(PrimitiveType::Sphere);
  // The segment count is capped at 128 in the canonical form, and BuildMesh must cope with the raw
  // shape as well.
  wild.segments = 100000;
  EXPECT_EQ(wild.Canonical().segments, 128);
  EXPECT_FALSE(BuildMesh(wild).vertices.empty());
}

}  // namespace
